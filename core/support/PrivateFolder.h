#pragma once

#include <filesystem>

namespace vanto::PrivateFolder {

// Takes every permission of the group and of others away from the folder (0755 becomes 0700, 0555 becomes 0500),
// when it is a real folder owned by this user. A link at its place is never followed, a folder of another user is
// left alone, and a failure (a read-only file system) changes nothing: callers go on with the folder as it is.
void restrictToOwner(const std::filesystem::path& folder);

}  // namespace vanto::PrivateFolder
