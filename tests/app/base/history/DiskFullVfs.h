#pragma once

namespace vanto::testing::DiskFullVfs {

// Makes a SQLite VFS over the default one the default for the rest of the process. While full is set, every
// write of a database or journal file fails with SQLITE_FULL, as on a full disk.
void install();
void setFull(bool full);

}  // namespace vanto::testing::DiskFullVfs
