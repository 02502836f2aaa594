#pragma once

#include "app/previews/VideoSource.h"
#include "core/support/Uuid.h"

#include <QWidget>

#include <memory>
#include <optional>

class QFile;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

namespace vanto {

class MediaPlayback;
class MemoryVideoLoader;

// Plays an item's video from its file or from memory, with a row of controls under the picture (play and pause,
// position, time, full screen). It starts playing when made. A new source for the same item keeps the video
// playing where it is; one for another item stops the old player and starts the new video from its beginning.
// Each start builds a new player (and for memory a new loader). Removing the view stops playback and releases
// the loader. Without the player module (MediaPlayback), the picture stays empty and the controls off. Main thread
// only.
class VideoPlayerView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 10;
    static constexpr int controlsHeight = 28;

    VideoPlayerView(VideoSource source, Uuid id, QWidget* parent = nullptr);
    ~VideoPlayerView() override;

    void setSource(VideoSource source, Uuid id);

    // The item the player was last started for.
    const std::optional<Uuid>& id() const { return m_id; }
    QMediaPlayer* player() const;
    // The loader of the memory video playing now; none for a file.
    MemoryVideoLoader* loader() const { return m_loader.get(); }
    // Null without the player module.
    QVideoWidget* videoWidget() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void play(const VideoSource& source);
    void stop();
    void updateControls();

    QToolButton* m_playButton = nullptr;
    QSlider* m_position = nullptr;
    QLabel* m_time = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    std::optional<Uuid> m_id;
    // Declared before the player, so that the player is gone before the device it reads.
    std::unique_ptr<MemoryVideoLoader> m_loader;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<MediaPlayback> m_playback;
};

}  // namespace vanto
