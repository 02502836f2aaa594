#pragma once

#include <cstdlib>

namespace vanto::fuzzing {

// A property the target asserts of what it read: a failure stops the run as a crash, which libFuzzer reports with
// the input that caused it.
inline void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace vanto::fuzzing
