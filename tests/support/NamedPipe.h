#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vanto::testing {

// A named pipe that nobody writes: a reader that opens it as a file waits for a writer for ever. So that such a
// wait fails a test instead of hanging it, the pipe can let stuck readers go after a deadline (a writer opens and
// closes it, and the reader sees an empty file), and tells whether it had to.
class NamedPipe {
public:
    // Makes the pipe; throws when it cannot.
    explicit NamedPipe(std::filesystem::path path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // From `deadline` on, lets every reader that waits in the pipe go.
    void releaseReadersAfter(std::chrono::milliseconds deadline);
    // Stops watching; true when a reader had to be let go.
    bool stopReleasing();

private:
    std::filesystem::path m_path;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    bool m_released = false;
    std::thread m_watch;
};

}  // namespace vanto::testing
