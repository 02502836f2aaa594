#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vanto::AtspiFocus {

// The role name of the focused element in the application of the process, through AT-SPI, within `limit`:
// "none" when the application names no focused element, "unknown" when the desktop's accessibility bus is not
// running (it is never started here), the application is not on it, or the answer does not come in time.
std::string focusedRole(std::int64_t pid, std::chrono::milliseconds limit);

}  // namespace vanto::AtspiFocus
