#pragma once

#include <cstddef>

namespace vanto {

// A half-open range of UTF-8 byte offsets into a text.
struct ByteRange {
    std::size_t lower = 0;
    std::size_t upper = 0;

    std::size_t size() const { return upper - lower; }
    bool isEmpty() const { return upper == lower; }
    // The same range in a text that starts `by` bytes earlier (a range in a window, read in the whole text).
    ByteRange shifted(std::size_t by) const { return {lower + by, upper + by}; }
    // Both non-empty and each starts before the other ends: ranges that only touch do not overlap.
    bool overlaps(const ByteRange& other) const {
        return !isEmpty() && !other.isEmpty() && lower < other.upper && other.lower < upper;
    }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

}  // namespace vanto
