#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;
class QObject;
class QUrl;
class QWidget;

namespace vanto {

// A media player with its picture, for one video view. Qt Multimedia (with PulseAudio, its sound codecs and Qt
// Network) lives in a module of the program's own that `make` loads the first time a video plays, so that no
// start pays for loading it. Main thread only.
class MediaPlayback {
public:
    // The module's entry is named after this version: raise it with any change of this interface, so that a
    // module left from another build is refused rather than called wrongly.
    static constexpr int interfaceVersion = 1;

    // A player whose picture is a child of `parent`; none when the module or Qt Multimedia is missing (logged
    // once).
    static std::unique_ptr<MediaPlayback> make(QWidget* parent);

    virtual ~MediaPlayback() = default;

    // The picture: a widget with a native window of its own.
    virtual QWidget* videoWidget() = 0;
    // Stops any player and starts a new one, playing `device` (none: nothing to play) whose name hints at the
    // container. `changed` is called when the state, the length or the position changes.
    virtual void start(QIODevice* device, const QUrl& name, std::function<void()> changed) = 0;
    // Stops and deletes the player, which no longer reads its device.
    virtual void stop() = 0;
    // The player (a QMediaPlayer), while one is started.
    virtual QObject* player() = 0;

    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual qint64 duration() const = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 position) = 0;
    virtual void showFullScreen() = 0;
};

}  // namespace vanto
