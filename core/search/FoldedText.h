#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vanto {

// Folded, searchable text: the bytes a search compares.
struct FoldedText {
    struct Range {
        std::size_t lower = 0;
        std::size_t upper = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };

    std::vector<std::uint8_t> bytes;

    // Every occurrence of `needle`, left to right, resuming after each hit (so they never overlap).
    // An empty needle has none.
    std::vector<Range> occurrences(const std::vector<std::uint8_t>& needle) const;
};

}  // namespace vanto
