#pragma once

#include "core/search/FoldedText.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vanto {

// A text folded character by character, remembering which character produced each folded byte, so that a match
// in the folded bytes can be shown on the original text.
struct FoldedMap {
    FoldedText text;
    // For each folded byte, the byte offsets in the mapped string where its character starts and ends.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;

    explicit FoldedMap(std::string_view string);

    // The bytes of the mapped string that the non-empty folded range came from, whole characters.
    FoldedText::Range range(FoldedText::Range folded) const { return {starts[folded.lower], ends[folded.upper - 1]}; }
};

}  // namespace vanto
