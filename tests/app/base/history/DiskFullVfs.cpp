#include "tests/app/base/history/DiskFullVfs.h"

#include <sqlite3.h>

#include <array>
#include <atomic>

namespace vanto::testing::DiskFullVfs {

namespace {

sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs diskFullVfs;
std::atomic<bool> isFull{false};

// The default VFS gives different files (database, journal) different method tables, all with the same write;
// each table gets a copy whose write can fail.
struct Patched {
    const sqlite3_io_methods* original = nullptr;
    sqlite3_io_methods methods{};
};
std::array<Patched, 8> patched;
int (*baseWrite)(sqlite3_file*, const void*, int, sqlite3_int64) = nullptr;

int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (isFull) return SQLITE_FULL;
    return baseWrite(file, data, amount, offset);
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int result = baseVfs->xOpen(baseVfs, name, file, flags, outFlags);
    if (result != SQLITE_OK || file->pMethods == nullptr) return result;
    if (baseWrite == nullptr) baseWrite = file->pMethods->xWrite;
    if (file->pMethods->xWrite != baseWrite) return result;
    for (Patched& entry : patched) {
        if (entry.original == nullptr) {
            entry.original = file->pMethods;
            entry.methods = *file->pMethods;
            entry.methods.xWrite = write;
        }
        if (entry.original == file->pMethods) {
            file->pMethods = &entry.methods;
            break;
        }
    }
    return result;
}

}  // namespace

void install() {
    if (baseVfs) return;
    baseVfs = sqlite3_vfs_find(nullptr);
    diskFullVfs = *baseVfs;
    diskFullVfs.pNext = nullptr;
    diskFullVfs.zName = "disk-full";
    diskFullVfs.xOpen = open;
    sqlite3_vfs_register(&diskFullVfs, 1);
}

void setFull(bool full) {
    isFull = full;
}

}  // namespace vanto::testing::DiskFullVfs
