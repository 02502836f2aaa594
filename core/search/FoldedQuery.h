#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vanto {

// The free text of a query, folded once for matching against every item.
struct FoldedQuery {
    // The folded query: apostrophes removed, trimmed.
    std::vector<std::uint8_t> phrase;
    // The phrase's space-separated words, each once, in order of first appearance.
    std::vector<std::vector<std::uint8_t>> words;
    // The phrase without its spaces.
    std::vector<std::uint8_t> letters;
    // A query without a letter (a number, a date, an amount) is no abbreviation: the initials and letters-in-order
    // tiers leave it alone, so "4111" never finds the scattered digits of another card number.
    bool mayAbbreviate = false;

    // None when folding leaves nothing (only spaces, tabs, line breaks or apostrophes).
    static std::optional<FoldedQuery> fromText(std::string_view freeText);
};

}  // namespace vanto
