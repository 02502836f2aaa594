#pragma once

#include "app/gui/previews/VideoSource.h"
#include "core/support/Uuid.h"
#include "platform/MediaPlayback.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QIODevice;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

namespace vanto {

class MemoryVideoLoader;

// Plays an item's video from its file or from memory, with a row of controls under the picture (play and pause,
// position, time, full screen). The video is first prepared off the main thread (MediaPlayback::prepare), and
// starts playing once it can; a video the player cannot read, or one it has not read within
// `preparationDeadline`, is told as such instead, and so is a missing player, without a picture or controls. A new
// source for the same item keeps the video playing where it is; one for another item stops the old player and
// starts the new video from its beginning. Each start builds a new player (and for memory a new loader). Removing
// the view stops playback and releases the loader. Main thread only.
class VideoPlayerView : public QWidget {
    Q_OBJECT

public:
    enum class State { preparing, playing, unplayable, noPlayer };

    static constexpr qreal cornerRadius = 10;
    static constexpr int controlsHeight = 28;
    static constexpr std::chrono::milliseconds preparationDeadline{5000};

    // What the view says in place of a video it cannot play; empty for the other states.
    static QString message(State state);

    VideoPlayerView(VideoSource source, Uuid id, QWidget* parent = nullptr);
    ~VideoPlayerView() override;

    void setSource(VideoSource source, Uuid id);

    State state() const { return m_state; }
    // The item the player was last started for.
    const std::optional<Uuid>& id() const { return m_id; }
    // Null unless playing.
    QMediaPlayer* player() const;
    // The loader of the memory video playing now; none for a file.
    MemoryVideoLoader* loader() const;
    // Null unless playing.
    QVideoWidget* videoWidget() const;

signals:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void play(const VideoSource& source);
    void prepared(const VideoSource& source, MediaPlayback::Readiness readiness);
    void playerChanged();
    void fail(State state);
    void stop();
    void setState(State state);
    void updateControls();

    QWidget* m_picture = nullptr;
    QWidget* m_bar = nullptr;
    QToolButton* m_playButton = nullptr;
    QSlider* m_position = nullptr;
    QLabel* m_time = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    State m_state = State::preparing;
    std::optional<Uuid> m_id;
    MediaPlayback::Preparation m_preparation;
    // What the player reads: the loader or the file. Declared before the player, so that the player is gone before
    // the device it reads.
    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<MediaPlayback> m_playback;
};

}  // namespace vanto
