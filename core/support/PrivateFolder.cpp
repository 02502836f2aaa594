#include "core/support/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vanto::PrivateFolder {

void restrictToOwner(const std::filesystem::path& folder) {
    // Through a descriptor of the folder itself, so that a link swapped in after the check is not followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0077) != 0)
        (void)::fchmod(fd, info.st_mode & 0700);
    ::close(fd);
}

}  // namespace vanto::PrivateFolder
