#pragma once

#include <functional>

namespace vanto {

// Tells when the session's screen locks. Main thread only.
class ScreenLock {
public:
    virtual ~ScreenLock() = default;

    // From now on calls `locked` each time the screen locks, replacing an earlier handler.
    virtual void observe(std::function<void()> locked) = 0;
};

}  // namespace vanto
