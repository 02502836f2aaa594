#pragma once

#include "core/search/MatchReason.h"

namespace vanto {

// How well one item matched a query.
struct SearchMatch {
    // The tier, 0 (best) to 6.
    int rank = 0;
    // Orders hits inside a tier, lower first; 0 in every tier but 5 and 6.
    int score = 0;
    MatchReason reason = MatchReason::title;

    friend bool operator==(const SearchMatch&, const SearchMatch&) = default;
};

}  // namespace vanto
