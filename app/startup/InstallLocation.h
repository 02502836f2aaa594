#pragma once

#include <filesystem>
#include <optional>

namespace vanto {

// Where an installed Vanto's own files are: the program in <prefix>/bin, its desktop entry, icons, bus service and
// metainfo under <prefix>/share. The same program also runs where it was built, with no such folder.
namespace InstallLocation {

// <prefix>/share for a program at <prefix>/bin/<name> whose desktop entry was installed beside it; none otherwise
// (the build folder, a copied program).
std::optional<std::filesystem::path> dataFolder(const std::filesystem::path& executable);

// Lets the icon theme find the installed icons wherever the prefix is (the desktop's data folders name /usr,
// /usr/local and the user's own, not /opt/…). Needs the application object.
void findInstalledIcons(const std::filesystem::path& executable);

}  // namespace InstallLocation
}  // namespace vanto
