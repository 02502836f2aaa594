#pragma once

#include "core/model/ClipItem.h"
#include "core/search/AppFilter.h"
#include "core/search/SearchFilter.h"
#include "core/search/SearchToken.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// The parsed search field: filter tokens and the remaining free text.
struct SearchQuery {
    // The "#" or "@" word being typed before the caret. Offsets are UTF-16 units of the searched text, as the
    // search field counts them.
    struct PartialTag {
        // From the trigger up to the end of the tag word (which may go on after the caret).
        std::size_t start = 0;
        std::size_t end = 0;
        // The tag characters between the trigger and the caret, as typed.
        std::string prefix;
        // '#' or '@'.
        char trigger = '#';

        friend bool operator==(const PartialTag&, const PartialTag&) = default;
    };

    std::vector<SearchToken> tokens;
    // Trimmed of white space.
    std::string text;

    SearchQuery() = default;
    // Keeps the tokens as given and trims spaces and tabs from both ends of the text.
    SearchQuery(std::vector<SearchToken> tokens, std::string_view text);

    // Typed text: "#" and a filter name becomes a kind token, "@" and the slug of one of `apps` an application
    // token, a repeated token is dropped; every other word stays free text, joined by single spaces.
    static SearchQuery parsing(std::string_view text, const std::vector<AppFilter>& apps);
    // The token one complete word stands for ("#Links", "@slack"); aliases are not tokens.
    static std::optional<SearchToken> token(std::string_view word, const std::vector<AppFilter>& apps);
    // The tag being typed before `caret` (UTF-16 units): a "#" or "@" at the start or after white space, followed
    // by letters, numbers, "_" or "-" up to the caret.
    static std::optional<PartialTag> partialTag(std::string_view text, std::size_t caret);

    // The kind tokens' filters, in token order.
    std::vector<SearchFilter> filters() const;
    bool isEmpty() const { return tokens.empty() && text.empty(); }
    // Matches one of the kind filters (when there are any), every attribute filter, and one of the application
    // tokens (when there are any). The free text plays no part.
    bool passesFilters(const ClipItem& item) const;

    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

}  // namespace vanto
