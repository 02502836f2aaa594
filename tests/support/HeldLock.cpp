#include "tests/support/HeldLock.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vanto::testing {

namespace {

void run(sqlite3* connection, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &message) == SQLITE_OK) return;
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(connection);
    throw std::runtime_error(std::string(sql) + ": " + text);
}

}  // namespace

HeldLock::HeldLock(const std::filesystem::path& file, Kind kind) {
    if (sqlite3_open_v2(file.c_str(), &m_connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(m_connection);
        throw std::runtime_error("cannot open " + file.string());
    }
    if (kind == Kind::transaction) {
        run(m_connection, "BEGIN EXCLUSIVE");
    } else {
        // The lock is taken by the first write transaction and kept after it ends; this one writes nothing.
        run(m_connection, "PRAGMA locking_mode = EXCLUSIVE");
        run(m_connection, "BEGIN IMMEDIATE; COMMIT");
    }
}

HeldLock::~HeldLock() {
    release();
    if (m_timer.joinable()) m_timer.join();
}

void HeldLock::release() {
    std::lock_guard lock(m_mutex);
    // Closing ends a transaction still open and gives up an exclusive mode's lock.
    sqlite3_close(m_connection);
    m_connection = nullptr;
    m_releasing.notify_all();
}

void HeldLock::releaseAfter(std::chrono::milliseconds delay) {
    m_timer = std::thread([this, delay] {
        std::unique_lock lock(m_mutex);
        if (m_releasing.wait_for(lock, delay, [this] { return m_connection == nullptr; })) return;
        lock.unlock();
        release();
    });
}

}  // namespace vanto::testing
