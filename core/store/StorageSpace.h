#pragma once

#include <cstdint>
#include <optional>

namespace vanto {

// When the disk counts as nearly full.
namespace StorageSpace {

// 1 GB (decimal).
inline constexpr std::int64_t lowThreshold = 1000000000;

// The last save ran out of space, or fewer than `lowThreshold` bytes are known to be free. Unknown free space
// alone is not low.
inline bool isLow(std::optional<std::int64_t> availableBytes, bool lastSaveRanOutOfSpace) {
    return lastSaveRanOutOfSpace || (availableBytes && *availableBytes < lowThreshold);
}

}  // namespace StorageSpace
}  // namespace vanto
