#include "platform/linux/SystemClock.h"

#include <ctime>

namespace vanto {

namespace {
double secondsOf(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}
}  // namespace

Date SystemClock::now() const {
    return Date::fromUnix(secondsOf(CLOCK_REALTIME));
}

Seconds SystemClock::uptime() const {
    return Seconds(secondsOf(CLOCK_BOOTTIME));
}

}  // namespace vanto
