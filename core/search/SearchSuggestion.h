#pragma once

#include "core/search/SearchToken.h"

#include <string>

namespace vanto {

// One row of the tag-suggestion list: a filter and how many history items it would keep.
struct SearchSuggestion {
    SearchToken token;
    int count = 0;

    std::string id() const { return token.id(); }

    friend bool operator==(const SearchSuggestion&, const SearchSuggestion&) = default;
};

}  // namespace vanto
