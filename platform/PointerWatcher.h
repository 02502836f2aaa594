#pragma once

#include <cstdint>
#include <functional>

namespace vanto {

// Mouse button presses anywhere on the display, whichever application they go to: how a click outside the panel is
// seen. Main thread only.
class PointerWatcher {
public:
    // A top-level window of the display; 0 for none.
    using WindowId = std::uint64_t;

    virtual ~PointerWatcher() = default;

    // Calls `pressed` with the top-level window under the pointer (the one that takes the click) for every press of
    // a button (not the wheel), until stop(). Replaces an earlier callback.
    virtual void start(std::function<void(WindowId)> pressed) = 0;
    virtual void stop() = 0;
};

}  // namespace vanto
