#include "app/gui/previews/AnimatedImage.h"

#include "app/gui/look/DarkModeImageDimming.h"
#include "app/gui/look/Theme.h"
#include "app/gui/look/ViewEnvironment.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace vanto {

namespace {

bool samePicture(const Picture& a, const Picture& b) {
    return a.image.cacheKey() == b.image.cacheKey() && a.bytes == b.bytes && a.file == b.file;
}

}  // namespace

AnimatedImage::AnimatedImage(Picture picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture)) {
    // The picture gives way to the text and controls around it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    m_nextFrame.setSingleShot(true);
    connect(&m_nextFrame, &QTimer::timeout, this, &AnimatedImage::readNext);
    connect(&m_reading, &QFutureWatcher<std::optional<AnimationFrames::Frame>>::finished, this,
            &AnimatedImage::frameRead);
    start();
}

AnimatedImage::~AnimatedImage() = default;

void AnimatedImage::setPicture(Picture picture) {
    if (samePicture(picture, m_picture)) return;
    m_picture = std::move(picture);
    start();
    update();
}

void AnimatedImage::start() {
    m_nextFrame.stop();
    // A read still running belongs to the picture before: its frame is dropped.
    m_reading.setFuture({});
    m_frames.reset();
    m_frame.reset();
    m_drawn = {};
    if (!m_picture.isAnimated) return;
    m_frames = std::make_shared<AnimationFrames>(m_picture);
    readNext();
}

void AnimatedImage::readNext() {
    if (!m_frames) return;
    const qreal scale = devicePixelRatioF();
    const QSize pixels(int(std::round(width() * scale)), int(std::round(height() * scale)));
    m_reading.setFuture(QtConcurrent::run([frames = m_frames, pixels] { return frames->next(pixels); }));
}

void AnimatedImage::frameRead() {
    if (!m_frames || m_reading.isCanceled()) return;
    std::optional<AnimationFrames::Frame> frame = m_reading.result();
    if (!frame) {
        // The animation has ended on its last frame.
        m_frames.reset();
        return;
    }
    const int delay = frame->delay;
    m_frame = std::move(frame);
    update();
    m_nextFrame.start(delay);
}

void AnimatedImage::paintEvent(QPaintEvent*) {
    const QImage& frame = m_frame ? m_frame->image : m_picture.image;
    const QSize decoded = m_frame ? m_frame->decodedSize : m_picture.image.size();
    if (frame.isNull() || decoded.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal scale = devicePixelRatioF();
    const QSizeF fit = QSizeF(decoded).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSize pixels(int(std::round(fit.width() * scale)), int(std::round(fit.height() * scale)));
    if (pixels.isEmpty()) return;
    const bool isDark = Theme::current().isDark();
    if (m_drawn.frameKey != frame.cacheKey() || m_drawn.pixels != pixels || m_drawn.isDark != isDark) {
        // Frames read off the thread come scaled already; only the picture's own image, or a frame read for
        // another size, is scaled here.
        QImage scaled =
            frame.size() == pixels ? frame : frame.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_drawn = {frame.cacheKey(), pixels, isDark,
                   QPixmap::fromImage(DarkModeImageDimming::applied(std::move(scaled), isDark))};
        m_drawn.pixmap.setDevicePixelRatio(scale);
    }
    const QPointF origin = QRectF(rect()).center() - QPointF(fit.width(), fit.height()) / 2;
    painter.drawPixmap(origin, m_drawn.pixmap);
}

}  // namespace vanto
