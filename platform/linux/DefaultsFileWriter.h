#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace vanto {

// Writes the defaults files on a thread of its own, one job after another in the order they were asked for, so
// that a change of a setting never waits on the disk's flush, nor on the text of a long entry, on the caller's
// thread. A write asked for while an earlier write of the same file still waits replaces it: only the latest
// contents matter.
class DefaultsFileWriter {
public:
    struct Job {
        std::string domain;
        QString folder;
        QString path;
        // The file's new entries, or none to remove the file, the copy of an unreadable one and the emptied folder.
        std::optional<nlohmann::json> entries;
        // Rename the unreadable file that is there aside before writing.
        bool setAsideUnreadable = false;
    };

    // The one writer of the process; it lives until the process ends.
    static DefaultsFileWriter& shared();

    void submit(Job job);
    // Waits until no job for the file is waiting or running, at most until the deadline; false when it passed.
    bool waitUntilWritten(const QString& path, std::chrono::milliseconds deadline);

private:
    DefaultsFileWriter();
    void run();
    bool hasWorkFor(const QString& path) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    QString m_running;
};

}  // namespace vanto
