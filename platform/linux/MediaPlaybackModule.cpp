#include "core/support/Log.h"
#include "platform/MediaPlayback.h"
#include "platform/linux/SharedLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QThread>
#include <QUrl>

#include <string>

namespace vanto {

namespace {

// Where an installed program keeps the module (<prefix>/lib/…/vanto), or beside the program (the build's); else
// (the build's tests) its bare name, which the loader looks for along the program's run path.
std::string modulePath() {
    const QString name = QStringLiteral("libvanto-player");
    const QString suffix = QStringLiteral(".so.%1").arg(MediaPlayback::interfaceVersion);
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& path : {folder + QStringLiteral("/" VANTO_PLAYER_FOLDER "/") + name, folder + '/' + name})
        if (QFileInfo::exists(path + suffix)) return path.toStdString();
    return name.toStdString();
}

std::string entry(const char* name) {
    return name + std::to_string(MediaPlayback::interfaceVersion);
}

// The module's entries; all null when it cannot play.
struct Module {
    using Make = MediaPlayback*(QWidget*);
    using Prepare = void(std::unique_ptr<QIODevice>, const QUrl&, std::chrono::milliseconds,
                         std::function<void(bool playable)>);

    Make* make = nullptr;
    Prepare* prepare = nullptr;
};

// Loads the module and asks it what playing lacks, once, on the thread that first needs it (the preparation
// thread, unless a player is made before any video was prepared).
const Module& module() {
    static const Module loaded = [] {
        static SharedLibrary library(modulePath(), MediaPlayback::interfaceVersion);
        Module module;
        using Problem = std::string();
        Problem* problem = nullptr;
        library.resolve(module.make, entry("vantoMakeMediaPlayback").c_str());
        library.resolve(module.prepare, entry("vantoPrepareMediaPlayback").c_str());
        library.resolve(problem, entry("vantoMediaPlaybackProblem").c_str());
        const std::string lacking = library.isUsable() ? problem() : library.problem();
        if (lacking.empty()) return module;
        Log::error(Log::Category::app) << "Videos don't play: " << lacking;
        return Module{};
    }();
    return loaded;
}

// The thread that prepares videos, one after the other, with an event loop for their players. It lives until the
// application ends.
QObject* preparationThread() {
    static QObject* context = nullptr;
    if (context) return context;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("Vanto video preparation"));
    context = new QObject;
    context->moveToThread(thread);
    thread->start();
    qAddPostRoutine([] {
        QThread* ending = context->thread();
        ending->quit();
        // A player that hangs in GStreamer keeps its thread: left running rather than destroyed while it runs.
        if (ending->wait(QDeadlineTimer(2000))) {
            delete context;
            delete ending;
        }
        context = nullptr;
    });
    return context;
}

}  // namespace

MediaPlayback::Preparation MediaPlayback::prepare(std::function<std::unique_ptr<QIODevice>()> open, QUrl name,
                                                  std::chrono::milliseconds deadline,
                                                  std::function<void(Readiness)> ready) {
    auto preparation = std::make_shared<int>();
    const std::weak_ptr<void> wanted = preparation;
    // Handed back on the main thread, where the preparation is dropped: one dropped by then is never answered.
    auto answer = [wanted, ready = std::move(ready)](Readiness readiness) {
        QMetaObject::invokeMethod(
            qApp,
            [wanted, ready, readiness] {
                if (!wanted.expired()) ready(readiness);
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        preparationThread(),
        [wanted, open = std::move(open), name = std::move(name), deadline, answer = std::move(answer)] {
            // A preview closed while earlier ones were prepared costs nothing.
            if (wanted.expired()) return;
            const Module& loaded = module();
            if (!loaded.prepare) return answer(Readiness::missing);
            loaded.prepare(open(), name, deadline,
                           [answer](bool playable) { answer(playable ? Readiness::playable : Readiness::unplayable); });
        },
        Qt::QueuedConnection);
    return preparation;
}

std::unique_ptr<MediaPlayback> MediaPlayback::make(QWidget* parent) {
    const Module& loaded = module();
    return std::unique_ptr<MediaPlayback>(loaded.make ? loaded.make(parent) : nullptr);
}

}  // namespace vanto
