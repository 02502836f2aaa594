#include "app/previews/VideoPlayerView.h"

#include "app/look/PanelShape.h"
#include "app/previews/MemoryVideoLoader.h"
#include "app/words/Texts.h"
#include "platform/MediaPlayback.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <algorithm>
#include <limits>

namespace vanto {

namespace {

// Elapsed or total time as minutes and seconds ("1:05").
QString timeText(qint64 milliseconds) {
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

VideoPlayerView::VideoPlayerView(VideoSource source, Uuid id, QWidget* parent)
    : QWidget(parent), m_playback(MediaPlayback::make(this)) {
    m_playButton = new QToolButton(this);
    m_playButton->setAutoRaise(true);
    m_playButton->setFocusPolicy(Qt::NoFocus);
    connect(m_playButton, &QToolButton::clicked, this, [this] {
        if (m_playback->isPlaying())
            m_playback->pause();
        else
            m_playback->play();
    });
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setFocusPolicy(Qt::NoFocus);
    m_position->setAccessibleName(localized("Position"));
    connect(m_position, &QSlider::sliderMoved, this, [this](int position) { m_playback->setPosition(position); });
    m_time = new QLabel(this);
    m_fullScreenButton = new QToolButton(this);
    m_fullScreenButton->setAutoRaise(true);
    m_fullScreenButton->setFocusPolicy(Qt::NoFocus);
    m_fullScreenButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_fullScreenButton->setAccessibleName(localized("Full Screen"));
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this] { m_playback->showFullScreen(); });

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(4, 0, 4, 0);
    controls->setSpacing(6);
    controls->addWidget(m_playButton);
    controls->addWidget(m_position, 1);
    controls->addWidget(m_time);
    controls->addWidget(m_fullScreenButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_playback ? m_playback->videoWidget() : new QWidget(this), 1);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(controlsHeight);
    bar->setLayout(controls);
    bar->setEnabled(m_playback != nullptr);
    layout->addWidget(bar);

    m_id = id;
    play(source);
}

VideoPlayerView::~VideoPlayerView() {
    stop();
}

QMediaPlayer* VideoPlayerView::player() const {
    return m_playback ? static_cast<QMediaPlayer*>(m_playback->player()) : nullptr;
}

QVideoWidget* VideoPlayerView::videoWidget() const {
    return m_playback ? static_cast<QVideoWidget*>(m_playback->videoWidget()) : nullptr;
}

void VideoPlayerView::setSource(VideoSource source, Uuid id) {
    // The same item keeps playing where it is, even when its source changed.
    if (m_id == id) return;
    if (m_playback) m_playback->pause();
    m_id = id;
    play(source);
}

void VideoPlayerView::play(const VideoSource& source) {
    stop();
    if (!m_playback) return updateControls();
    QIODevice* device = nullptr;
    QUrl name;
    if (const auto* memory = std::get_if<VideoInMemory>(&source)) {
        m_loader = std::make_unique<MemoryVideoLoader>(memory->data, memory->typeIdentifier);
        device = m_loader.get();
        name = m_loader->url();
    } else {
        // The player gets the file as it was opened and checked, never its name: a pipe named like a video would
        // hold the main thread while the player opens it.
        const QString& path = std::get<VideoFile>(source).path;
        m_file = RegularFile::open(path);
        device = m_file.get();
        name = QUrl::fromLocalFile(path);
    }
    m_playback->start(device, name, [this] { updateControls(); });
    updateControls();
}

void VideoPlayerView::stop() {
    // The player goes first: it may still be reading the loader.
    if (m_playback) m_playback->stop();
    m_loader.reset();
    m_file.reset();
}

void VideoPlayerView::updateControls() {
    const bool playing = m_playback && m_playback->isPlaying();
    m_playButton->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playButton->setAccessibleName(playing ? localized("Pause") : localized("Play"));
    const qint64 duration = m_playback ? m_playback->duration() : 0;
    const qint64 position = m_playback ? m_playback->position() : 0;
    m_position->setRange(0, int(std::min<qint64>(duration, std::numeric_limits<int>::max())));
    if (!m_position->isSliderDown()) m_position->setValue(int(std::min<qint64>(position, m_position->maximum())));
    m_time->setText(timeText(position) + QStringLiteral(" / ") + timeText(duration));
}

void VideoPlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The controls are cut to the rounded outline. The picture is drawn in a native window of its own, which no
    // widget mask reaches, so its corners stay square.
    setMask(PanelShape{cornerRadius}.region(QRectF(rect())));
}

}  // namespace vanto
