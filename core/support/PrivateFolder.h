#pragma once

#include <filesystem>
#include <system_error>

namespace vanto::PrivateFolder {

// Takes every permission of the group and of others away from the folder (0755 becomes 0700, 0555 becomes 0500),
// when it is a real folder owned by this user. A link at its place is never followed, a folder of another user is
// left alone, and a failure (a read-only file system) changes nothing: callers go on with the folder as it is.
void restrictToOwner(const std::filesystem::path& folder);

// Deletes everything inside the open folder. Links are removed themselves, never followed, so nothing outside the
// folder is touched. What cannot be deleted stays; the answer is the first failure, or none.
std::error_code removeContents(int folder);

// Deletes the folder with everything in it, as removeContents does. A link or anything but a folder at its own
// place is refused and left as it is (ENOTDIR); a missing folder answers ENOENT.
std::error_code removeTree(const std::filesystem::path& folder);

}  // namespace vanto::PrivateFolder
