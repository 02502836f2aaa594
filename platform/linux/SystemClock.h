#pragma once

#include "core/support/Clock.h"

namespace vanto {

// The system's clocks: the wall clock, and CLOCK_BOOTTIME, which keeps counting while the machine sleeps.
class SystemClock : public Clock {
public:
    Date now() const override;
    Seconds uptime() const override;
};

}  // namespace vanto
