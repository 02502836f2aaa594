#include "tests/support/NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vanto::testing {

NamedPipe::NamedPipe(std::filesystem::path path) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
}

NamedPipe::~NamedPipe() {
    stopReleasing();
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

void NamedPipe::releaseReadersAfter(std::chrono::milliseconds deadline) {
    stopReleasing();
    m_stopping = false;
    m_watch = std::thread([this, until = std::chrono::steady_clock::now() + deadline] {
        std::unique_lock lock(m_mutex);
        if (m_stopped.wait_until(lock, until, [this] { return m_stopping; })) return;
        while (!m_stopping) {
            // Opening for writing without blocking succeeds only while a reader holds the pipe open.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_released = true;
                ::close(fd);
            }
            m_stopped.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; });
        }
    });
}

bool NamedPipe::stopReleasing() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    if (m_watch.joinable()) m_watch.join();
    return m_released;
}

}  // namespace vanto::testing
