#include "app/gui/previews/VideoPlayerView.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/PanelShape.h"
#include "app/gui/look/Theme.h"
#include "app/gui/previews/MemoryVideoLoader.h"
#include "platform/RegularFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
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

// Makes what the player reads, on the thread that reads it: the checked file, never its name (a pipe named like a
// video would hold its reader while the player opened it), or the shared bytes.
std::function<std::unique_ptr<QIODevice>()> opener(const VideoSource& source) {
    if (const auto* memory = std::get_if<VideoInMemory>(&source))
        return [data = memory->data, type = memory->typeIdentifier]() -> std::unique_ptr<QIODevice> {
            return std::make_unique<MemoryVideoLoader>(data, type);
        };
    return
        [path = std::get<VideoFile>(source).path]() -> std::unique_ptr<QIODevice> { return RegularFile::open(path); };
}

QUrl nameOf(const VideoSource& source) {
    if (const auto* memory = std::get_if<VideoInMemory>(&source))
        return MemoryVideoLoader::nameHint(memory->typeIdentifier);
    return QUrl::fromLocalFile(std::get<VideoFile>(source).path);
}

}  // namespace

QString VideoPlayerView::message(State state) {
    switch (state) {
        case State::unplayable:
            return localized("This video can’t be played.");
        case State::noPlayer:
            return localized("Videos can’t be played on this computer.");
        case State::preparing:
        case State::playing:
            break;
    }
    return {};
}

VideoPlayerView::VideoPlayerView(VideoSource source, Uuid id, QWidget* parent) : QWidget(parent) {
    m_playButton = new QToolButton(this);
    m_playButton->setAutoRaise(true);
    m_playButton->setFocusPolicy(Qt::NoFocus);
    connect(m_playButton, &QToolButton::clicked, this, [this] {
        if (!m_playback) return;
        if (m_playback->isPlaying())
            m_playback->pause();
        else
            m_playback->play();
    });
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setFocusPolicy(Qt::NoFocus);
    m_position->setAccessibleName(localized("Position"));
    connect(m_position, &QSlider::sliderMoved, this, [this](int position) {
        if (m_playback) m_playback->setPosition(position);
    });
    m_time = new QLabel(this);
    m_fullScreenButton = new QToolButton(this);
    m_fullScreenButton->setAutoRaise(true);
    m_fullScreenButton->setFocusPolicy(Qt::NoFocus);
    m_fullScreenButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_fullScreenButton->setAccessibleName(localized("Full Screen"));
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this] {
        if (m_playback) m_playback->showFullScreen();
    });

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
    // Holds the player's picture once one plays.
    m_picture = new QWidget(this);
    auto* picture = new QVBoxLayout(m_picture);
    picture->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture, 1);
    m_bar = new QWidget(this);
    m_bar->setFixedHeight(controlsHeight);
    m_bar->setLayout(controls);
    layout->addWidget(m_bar);

    m_id = id;
    play(source);
}

VideoPlayerView::~VideoPlayerView() {
    stop();
}

QMediaPlayer* VideoPlayerView::player() const {
    return m_playback ? static_cast<QMediaPlayer*>(m_playback->player()) : nullptr;
}

MemoryVideoLoader* VideoPlayerView::loader() const {
    return qobject_cast<MemoryVideoLoader*>(m_device.get());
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
    setState(State::preparing);
    m_preparation =
        MediaPlayback::prepare(opener(source), nameOf(source), preparationDeadline,
                               [this, source](MediaPlayback::Readiness readiness) { prepared(source, readiness); });
}

void VideoPlayerView::prepared(const VideoSource& source, MediaPlayback::Readiness readiness) {
    m_preparation.reset();
    if (readiness == MediaPlayback::Readiness::playable && !m_playback) {
        m_playback = MediaPlayback::make(m_picture);
        if (m_playback) m_picture->layout()->addWidget(m_playback->videoWidget());
    }
    if (readiness == MediaPlayback::Readiness::unplayable) return fail(State::unplayable);
    if (!m_playback) return fail(State::noPlayer);
    m_device = opener(source)();
    m_playback->start(m_device.get(), nameOf(source), [this] { playerChanged(); });
    setState(State::playing);
}

void VideoPlayerView::playerChanged() {
    updateControls();
    // Given up after the player's signal, which must not delete the player.
    if (m_playback && m_playback->hasFailed())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_playback && m_playback->hasFailed()) fail(State::unplayable);
            },
            Qt::QueuedConnection);
}

void VideoPlayerView::fail(State state) {
    stop();
    // The picture goes with its player, and the memory they took with them.
    m_playback.reset();
    setState(state);
}

void VideoPlayerView::stop() {
    // The player goes first: it may still be reading the loader.
    if (m_playback) m_playback->stop();
    m_preparation.reset();
    m_device.reset();
}

void VideoPlayerView::setState(State state) {
    m_state = state;
    const QString said = message(state);
    m_bar->setVisible(said.isEmpty());
    m_bar->setEnabled(state == State::playing);
    setAccessibleDescription(said);
    updateControls();
    update();
    emit stateChanged(state);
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

void VideoPlayerView::paintEvent(QPaintEvent*) {
    const QString said = message(m_state);
    if (said.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(Theme::current().secondaryLabel());
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, said);
}

void VideoPlayerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The controls are cut to the rounded outline. The picture is drawn in a native window of its own, which no
    // widget mask reaches, so its corners stay square.
    setMask(PanelShape{cornerRadius}.region(QRectF(rect())));
}

}  // namespace vanto
