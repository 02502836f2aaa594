#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vanto {

class KeyInjection;

// The keyboard questions asked before a synthetic paste key, and their texts for the "Paste check" log line.
// Main thread only.
namespace PasteDiagnostics {

// How often held modifiers are looked at while waiting.
inline constexpr Seconds modifierPollInterval{0.015};

// The held modifiers as key names ("Ctrl+Shift"), "none" without any.
std::string describe(std::uint64_t modifiers);

// Calls `done` once no modifier is held or `limit` has passed, whichever comes first, looking every
// modifierPollInterval, on the monotonic clock.
void waitForModifiersReleased(KeyInjection& keys, Clock& clock, Scheduler& scheduler, Seconds limit,
                              std::function<void()> done);

}  // namespace PasteDiagnostics
}  // namespace vanto
