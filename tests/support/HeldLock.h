#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace vanto::testing {

// Another program's lock on a database file: a connection of its own that takes the lock at once and holds it until
// released (at the latest when destroyed).
class HeldLock {
public:
    enum class Kind {
        // BEGIN EXCLUSIVE: in write-ahead-log mode others may still read, but not write.
        transaction,
        // PRAGMA locking_mode = EXCLUSIVE and a write transaction: others can neither read nor write.
        exclusiveMode,
    };

    // Throws when the lock cannot be taken.
    HeldLock(const std::filesystem::path& file, Kind kind);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    void release();
    // Releases it from a thread of its own once `delay` of real time has passed.
    void releaseAfter(std::chrono::milliseconds delay);

private:
    std::mutex m_mutex;
    std::condition_variable m_releasing;
    sqlite3* m_connection = nullptr;
    std::thread m_timer;
};

}  // namespace vanto::testing
