#include "core/search/SearchQuery.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace vanto {

namespace {

std::string_view firstCharacter(std::string_view word) {
    return word.substr(0, Graphemes::nextBoundary(word, 0));
}

// A letter or number (by the character's first code point, which carries its properties), "_" or "-".
bool isTagCharacter(std::string_view character) {
    if (character == "_" || character == "-") return true;
    std::size_t offset = 0;
    auto c = static_cast<UChar32>(Utf8::next(character, offset));
    return u_isUAlphabetic(c) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}  // namespace

SearchQuery::SearchQuery(std::vector<SearchToken> tokens, std::string_view text)
    : tokens(std::move(tokens)), text(Text::trimmedOfSpacesAndTabs(text)) {}

SearchQuery SearchQuery::parsing(std::string_view text, const std::vector<AppFilter>& apps) {
    SearchQuery query;
    std::string freeText;
    for (std::string_view word : Text::words(text)) {
        if (std::optional<SearchToken> token = SearchQuery::token(word, apps)) {
            if (std::find(query.tokens.begin(), query.tokens.end(), *token) == query.tokens.end())
                query.tokens.push_back(std::move(*token));
            continue;
        }
        if (!freeText.empty()) freeText += ' ';
        freeText += word;
    }
    query.text = std::move(freeText);
    return query;
}

std::optional<SearchToken> SearchQuery::token(std::string_view word, const std::vector<AppFilter>& apps) {
    std::string_view trigger = firstCharacter(word);
    if (trigger.size() == word.size()) return std::nullopt;  // one character, or none
    std::string rest = Text::lowercased(word.substr(trigger.size()));
    if (trigger == "#") {
        if (std::optional<SearchFilter> filter = SearchFilter::exactly(rest)) return SearchToken::kind(*filter);
    } else if (trigger == "@") {
        auto app = std::find_if(apps.begin(), apps.end(), [&](const AppFilter& app) { return app.slug == rest; });
        if (app != apps.end()) return SearchToken::app(*app);
    }
    return std::nullopt;
}

std::optional<SearchQuery::PartialTag> SearchQuery::partialTag(std::string_view text, std::size_t caret) {
    const std::vector<std::size_t> bounds = Graphemes::boundaries(text);
    const std::size_t count = bounds.size() - 1;
    auto character = [&](std::size_t i) { return text.substr(bounds[i], bounds[i + 1] - bounds[i]); };
    // A caret inside a character counts from that character's start.
    const std::size_t caretByte = Utf8::utf8Offset(text, caret);
    const std::size_t caretIndex =
        static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), caretByte) - bounds.begin()) - 1;

    std::size_t trigger = caretIndex;
    for (;;) {
        if (trigger == 0) return std::nullopt;
        --trigger;
        std::string_view c = character(trigger);
        if (c == "#" || c == "@") break;
        // Only the nearest trigger counts: no looking past a character that cannot be part of a tag.
        if (!isTagCharacter(c)) return std::nullopt;
    }
    // "mail@host" and "C#" are no tags.
    if (trigger > 0 && !Text::isWhitespaceCharacter(character(trigger - 1))) return std::nullopt;

    std::size_t end = caretIndex;
    while (end < count && isTagCharacter(character(end))) ++end;
    return PartialTag{.start = Utf8::utf16Offset(text, bounds[trigger]),
                      .end = Utf8::utf16Offset(text, bounds[end]),
                      .prefix = std::string(text.substr(bounds[trigger + 1], bounds[caretIndex] - bounds[trigger + 1])),
                      .trigger = character(trigger)[0]};
}

std::vector<SearchFilter> SearchQuery::filters() const {
    std::vector<SearchFilter> result;
    for (const SearchToken& token : tokens)
        if (const SearchFilter* filter = token.kindFilter()) result.push_back(*filter);
    return result;
}

bool SearchQuery::passesFilters(const ClipItem& item) const {
    bool hasKinds = false;
    bool matchesKind = false;
    bool hasApps = false;
    for (const SearchToken& token : tokens) {
        const SearchFilter* filter = token.kindFilter();
        if (!filter) {
            hasApps = true;
        } else if (filter->group == SearchFilter::Group::attribute) {
            if (!filter->matches(item)) return false;
        } else {
            hasKinds = true;
            matchesKind = matchesKind || filter->matches(item);
        }
    }
    if (hasKinds && !matchesKind) return false;
    if (!hasApps) return true;
    // One slug per item, however many application tokens there are.
    std::optional<std::string> slug = AppFilter::sourceSlug(item);
    if (!slug) return false;
    return std::any_of(tokens.begin(), tokens.end(), [&](const SearchToken& token) {
        const AppFilter* app = token.appFilter();
        return app && app->slug == *slug;
    });
}

}  // namespace vanto
