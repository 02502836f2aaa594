#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

class QIODevice;
class QObject;
class QUrl;
class QWidget;

namespace vanto {

// A media player with its picture, for one video view. Qt Multimedia (with PulseAudio, its sound codecs and Qt
// Network) lives in a module of the program's own, loaded the first time a video is prepared, so that no start
// pays for loading it. Main thread only.
class MediaPlayback {
public:
    // The module's entries are named after this version: raise it with any change of this interface, so that a
    // module left from another build is refused rather than called wrongly.
    static constexpr int interfaceVersion = 2;

    // Whether a video can be played.
    enum class Readiness {
        playable,
        // The player cannot read it (no video, a damaged one, one of a kind no installed plugin reads), or has not
        // told within the deadline.
        unplayable,
        // There is no player: the module, Qt Multimedia or the GStreamer plugins it builds on are missing (logged
        // once).
        missing,
    };
    // A preparation under way; its answer is dropped once it is.
    using Preparation = std::shared_ptr<void>;

    // Readies a video off the main thread, so that a video the player chokes on costs the main thread nothing: on a
    // thread of its own, loads the module (the first time) and has a player without picture or sound read the
    // device `open` makes there (none: nothing to read), whose name hints at the container, until it could play it.
    // `ready` gets the answer on the main thread. The deadline counts from the moment the player is handed the
    // device, after the module and GStreamer's plugins are loaded.
    static Preparation prepare(std::function<std::unique_ptr<QIODevice>()> open, QUrl name,
                               std::chrono::milliseconds deadline, std::function<void(Readiness)> ready);
    // A player whose picture is a child of `parent`; none when the module, Qt Multimedia or its plugins are missing.
    static std::unique_ptr<MediaPlayback> make(QWidget* parent);

    virtual ~MediaPlayback() = default;

    // The picture: a widget with a native window of its own, deleted with the playback.
    virtual QWidget* videoWidget() = 0;
    // Stops any player and starts a new one, playing `device` (none: nothing to play) whose name hints at the
    // container. `changed` is called when the state, the length, the position or a failure changes.
    virtual void start(QIODevice* device, const QUrl& name, std::function<void()> changed) = 0;
    // Deletes the player, which no longer reads its device. It is not stopped first: stopping waits for the
    // pipeline to pause, up to a second for a video that cannot.
    virtual void stop() = 0;
    // The player (a QMediaPlayer), while one is started.
    virtual QObject* player() = 0;

    // The started player could not play its video after all.
    virtual bool hasFailed() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual qint64 duration() const = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 position) = 0;
    virtual void showFullScreen() = 0;
};

}  // namespace vanto
