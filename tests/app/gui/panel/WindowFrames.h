#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vanto::testing {

// Every picture of one window that the X server holds, from now on: each time a client has drawn into the window
// (a Damage notification), the server is grabbed while the window's pixels are read, so that no client draws in
// between. On a thread and a connection of its own, so that it reads while the test's own program draws.
class WindowFrames {
public:
    explicit WindowFrames(std::uint32_t window);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // The pictures read so far, oldest first, in device pixels (alpha left out).
    std::vector<QImage> frames();
    // The window's picture now; null when the window is not viewable.
    static QImage now(std::uint32_t window);

private:
    void record();

    std::uint32_t m_window;
    std::atomic<bool> m_stops{false};
    std::atomic<bool> m_isWatching{false};
    std::mutex m_mutex;
    std::vector<QImage> m_frames;
    std::thread m_thread;
};

}  // namespace vanto::testing
