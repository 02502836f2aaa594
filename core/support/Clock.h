#pragma once

#include "core/support/Date.h"

#include <chrono>

namespace vanto {

using Seconds = std::chrono::duration<double>;

// The time seam: logic never reads the system clocks directly.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time.
    virtual Date now() const = 0;
    // Monotonic time that keeps counting while the machine sleeps.
    virtual Seconds uptime() const = 0;
};

}  // namespace vanto
