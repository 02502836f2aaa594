#pragma once

// GLib's headers name struct members "signals", which Qt defines as a keyword: include this before any Qt header.
#include <atspi/atspi.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace vanto::Atspi {

using Clock = std::chrono::steady_clock;

struct Unref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

// The time one question to other applications may take: each call of libatspi waits at most `perCall` and never
// past the end. Newly started applications get no longer (libatspi would let their first 15 s go unbounded).
class Budget {
public:
    Budget(std::chrono::milliseconds total, std::chrono::milliseconds perCall);

    bool isSpent() const { return Clock::now() >= m_end; }
    // Sets libatspi's timeout for the next call; false when no time is left.
    bool next() const;
    std::chrono::milliseconds left() const;

private:
    Clock::time_point m_end;
    std::chrono::milliseconds m_perCall;
};

// Whether the accessibility bus runs (asked without starting it) and libatspi is set up on it.
bool isReady(const Budget& budget);
// The accessible application of the process; none when it is not on the bus.
Accessible application(std::int64_t pid, const Budget& budget);
// The element of the application that holds the keyboard focus.
Accessible focused(AtspiAccessible* application, const Budget& budget);

}  // namespace vanto::Atspi
