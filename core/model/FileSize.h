#pragma once

#include <cstdint>
#include <string>

namespace vanto::FileSize {

// A byte count in the file-size style: decimal units, "N bytes" below 1000, KB without decimals, MB with one,
// GB and above with two (rounded half up, trailing zeros dropped), "Zero KB" for 0.
std::string string(std::int64_t bytes);

}  // namespace vanto::FileSize
