#include "app/startup/InstallLocation.h"

#include <QFile>
#include <QIcon>
#include <QStringList>

namespace vanto::InstallLocation {

std::optional<std::filesystem::path> dataFolder(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    if (!executable.is_absolute() || folder.filename() != "bin") return std::nullopt;
    const std::filesystem::path share = folder.parent_path() / "share";
    std::error_code error;
    if (!std::filesystem::is_regular_file(share / "applications" / "app.vanto.Vanto.desktop", error))
        return std::nullopt;
    return share;
}

void findInstalledIcons(const std::filesystem::path& executable) {
    const std::optional<std::filesystem::path> share = dataFolder(executable);
    if (!share) return;
    const QString icons = QFile::decodeName((*share / "icons").c_str());
    QStringList paths = QIcon::themeSearchPaths();
    if (paths.contains(icons)) return;
    paths.prepend(icons);
    QIcon::setThemeSearchPaths(paths);
}

}  // namespace vanto::InstallLocation
