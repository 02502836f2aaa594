#pragma once

#include "core/model/ClipItem.h"
#include "core/search/SearchSuggestion.h"
#include "core/search/SearchToken.h"

#include <string_view>
#include <vector>

namespace vanto::SearchFacets {

// The suggestions for a tag being typed: after '@' the source applications of the searchable items that pass
// the chosen kind chips, most items first (then by name); after '#' the built-in kind filters with items among
// those that pass the chosen application chips, in their fixed order. Chips already chosen are not offered
// again; a non-empty prefix keeps the candidates whose slug, name or an alias begins with it (case ignored).
std::vector<SearchSuggestion> suggestions(char trigger, std::string_view prefix, const std::vector<ClipItem>& items,
                                          const std::vector<SearchToken>& chosen);

}  // namespace vanto::SearchFacets
