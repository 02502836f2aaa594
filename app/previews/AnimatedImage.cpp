/*
 * Draws a still or animated picture fitted into the widget. Setting a picture rebuilds the chain
 * from device to movie, and each new frame asks for a repaint, which takes the current frame,
 * scales and dims it, and keeps the result until frame, size or appearance changes. When there is
 * no movie or it has no frame, the still image is drawn.
 */
#include "app/previews/AnimatedImage.h"

#include "app/views/DarkModeImageDimming.h"
#include "app/views/Theme.h"
#include "app/views/ViewEnvironment.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QMovie>
#include <QPainter>

#include <cmath>

namespace vanto {

namespace {

// cacheKey() identifies the image data without comparing pixels, so this stays cheap; an equal
// image built separately counts as another one and restarts the animation.
bool samePicture(const Picture& a, const Picture& b) {
    return a.image.cacheKey() == b.image.cacheKey() && a.bytes == b.bytes && a.file == b.file;
}

}  // namespace

AnimatedImage::AnimatedImage(Picture picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture)) {
    // The picture gives way to the text and controls around it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
    start();
}

// Defined here because the unique_ptr members need the complete QIODevice and QMovie types, which
// the header only forward-declares.
AnimatedImage::~AnimatedImage() = default;

void AnimatedImage::setPicture(Picture picture) {
    if (samePicture(picture, m_picture)) return;
    m_picture = std::move(picture);
    start();
    update();
}

void AnimatedImage::start() {
    // The movie holds a bare pointer to the device, so it has to go first. The members' order in
    // the class gives the same sequence on destruction.
    m_movie.reset();
    m_device.reset();
    m_drawn = {};
    if (!m_picture.isAnimated) return;
    if (m_picture.bytes) {
        const auto& bytes = *m_picture.bytes;
        auto buffer = std::make_unique<QBuffer>();
        // fromRawData() copies nothing: the buffer reads the bytes owned by m_picture, which must
        // stay alive and unchanged while the movie plays.
        buffer->setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        buffer->open(QIODevice::ReadOnly);
        m_device = std::move(buffer);
    } else {
        // Opened again without waiting: the name may stand for a pipe by now.
        m_device = RegularFile::open(m_picture.file);
        if (!m_device) return;
    }
    m_movie = std::make_unique<QMovie>(m_device.get());
    // Frames are decoded again as needed, so a long animation doesn't pile up in memory.
    m_movie->setCacheMode(QMovie::CacheNone);
    connect(m_movie.get(), &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    m_movie->start();
}

bool AnimatedImage::isPlaying() const {
    return m_movie && m_movie->state() == QMovie::Running;
}

QImage AnimatedImage::currentFrame() const {
    if (m_movie) {
        QImage frame = m_movie->currentImage();
        if (!frame.isNull()) return frame;
    }
    return m_picture.image;
}

void AnimatedImage::paintEvent(QPaintEvent*) {
    const QImage frame = currentFrame();
    if (frame.isNull()) return;
    QPainter painter(this);
    const qreal scale = devicePixelRatioF();
    // A 200 × 100 frame in a 100 × 100 widget fits as 100 × 50; at a device pixel ratio of 2 that
    // is 200 × 100 real pixels.
    const QSizeF fit = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSize pixels(int(std::round(fit.width() * scale)), int(std::round(fit.height() * scale)));
    if (pixels.isEmpty()) return;
    const bool isDark = Theme::current().isDark();
    if (m_drawn.frameKey != frame.cacheKey() || m_drawn.pixels != pixels || m_drawn.isDark != isDark) {
        // The aspect ratio is already in `pixels`; keeping it again could miss the rounded size by
        // a pixel.
        QImage scaled = frame.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_drawn = {frame.cacheKey(), pixels, isDark,
                   QPixmap::fromImage(DarkModeImageDimming::applied(std::move(scaled), isDark))};
        // Makes the pixmap draw at its logical size, 100 × 50 in the example above, with full
        // sharpness.
        m_drawn.pixmap.setDevicePixelRatio(scale);
    }
    const QPointF origin = QRectF(rect()).center() - QPointF(fit.width(), fit.height()) / 2;
    painter.drawPixmap(origin, m_drawn.pixmap);
}

}  // namespace vanto
