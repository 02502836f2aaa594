#pragma once

#include <cstdint>
#include <vector>

namespace vanto {

// Raw data carried by items (RTF, HTML, thumbnails).
using Bytes = std::vector<std::uint8_t>;

}  // namespace vanto
