#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace vanto {

// The applications' folders in the user's data folder: "vanto" for Vanto's history, "tamberlin" for the earlier
// edition's.
namespace DataFolder {

inline constexpr std::string_view vanto = "vanto";
inline constexpr std::string_view tamberlin = "tamberlin";

// $XDG_DATA_HOME/<name>.
std::filesystem::path path(std::string_view name);

// Deletes the folder with everything in it, only when `folder` is exactly path(name), an absolute path: any other
// path (relative, empty, elsewhere) deletes nothing. Links are never followed; a link at the folder's place is
// refused. The failure, or none.
std::error_code remove(const std::filesystem::path& folder, std::string_view name);

}  // namespace DataFolder
}  // namespace vanto
