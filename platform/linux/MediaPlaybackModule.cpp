#include "core/support/Log.h"
#include "platform/MediaPlayback.h"
#include "platform/linux/SharedLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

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

}  // namespace

std::unique_ptr<MediaPlayback> MediaPlayback::make(QWidget* parent) {
    using Make = MediaPlayback*(QWidget*);
    static Make* const made = [] {
        static SharedLibrary module(modulePath(), interfaceVersion);
        Make* function = nullptr;
        module.resolve(function, ("vantoMakeMediaPlayback" + std::to_string(interfaceVersion)).c_str());
        if (!module.isUsable()) Log::error(Log::Category::app) << "Videos don't play: " << module.problem();
        return module.isUsable() ? function : nullptr;
    }();
    return std::unique_ptr<MediaPlayback>(made ? made(parent) : nullptr);
}

}  // namespace vanto
