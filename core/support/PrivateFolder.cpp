/*
 * Works through open descriptors and names relative to them, so that a link put in a folder's
 * place midway is not followed. removeTree opens the parent and the folder, lets removeContents
 * empty it, then removes the folder itself by name. removeContents calls itself for each subfolder
 * and goes on after a failure, so one stubborn entry does not keep the others.
 */
#include "core/support/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::PrivateFolder {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Opens the folder `name` inside `parent` itself: a link at that name is not followed.
int openFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

void restrictToOwner(const std::filesystem::path& folder) {
    // Through a descriptor of the folder itself, so that a link swapped in after the check is not followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // A folder at 0700 already gives zero for the mask and is not written to.
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0077) != 0)
        (void)::fchmod(fd, info.st_mode & 0700);
    ::close(fd);
}

std::error_code removeContents(int folder) {
    // All names are gathered before the first deletion, because changing a folder while readdir
    // walks it leaves open which entries it still returns.
    std::vector<std::string> names;
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // the caller's stays open.
    if (DIR* listing = ::fdopendir(::dup(folder))) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(listing);
    } else {
        return lastError();
    }
    std::error_code firstFailure;
    const auto note = [&](std::error_code failure) {
        if (failure && !firstFailure) firstFailure = failure;
    };
    for (const std::string& name : names) {
        if (::unlinkat(folder, name.c_str(), 0) == 0) continue;
        // EISDIR is how Linux refuses to unlink a folder, and the cue to descend; another error is
        // noted and the next name tried.
        if (errno != EISDIR) {
            note(lastError());
            continue;
        }
        const int inner = openFolderAt(folder, name.c_str());
        if (inner < 0) {
            note(lastError());
            continue;
        }
        note(removeContents(inner));
        ::close(inner);
        // If something inside stayed, this fails too (ENOTEMPTY), but note keeps the earlier
        // error, which names the cause.
        if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) note(lastError());
    }
    return firstFailure;
}

std::error_code removeTree(const std::filesystem::path& folder) {
    const std::filesystem::path parentPath = folder.parent_path();
    const std::string name = folder.filename();
    // The last name is removed relative to its parent, so both are needed: "cache" has no parent
    // path and "a/cache/" has an empty filename.
    if (parentPath.empty() || name.empty() || name == "." || name == "..")
        return std::make_error_code(std::errc::invalid_argument);
    const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return lastError();
    std::error_code failure;
    const int inner = openFolderAt(parent, name.c_str());
    if (inner < 0) {
        failure = lastError();
    } else {
        failure = removeContents(inner);
        ::close(inner);
        if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && !failure) failure = lastError();
    }
    ::close(parent);
    return failure;
}

}  // namespace vanto::PrivateFolder
