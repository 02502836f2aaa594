#pragma once

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace vanto::bench {

// Reads the connection's events until one matches; false when none did within `milliseconds` (0: only those
// already received) or the connection failed. Events read before the match are dropped.
inline bool waitForEvent(xcb_connection_t* connection, int milliseconds,
                         const std::function<bool(const xcb_generic_event_t&)>& matches) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool found = matches(*event);
            std::free(event);
            if (found) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection)) return false;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(std::max<long long>(1, left)));
    }
}

}  // namespace vanto::bench
