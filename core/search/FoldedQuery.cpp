/*
 * Folds the typed text once and derives from the folded bytes the forms a search needs: the
 * phrase, its distinct words, its bytes without spaces, and whether it holds a letter.
 */
#include "core/search/FoldedQuery.h"

#include "core/search/SearchIndex.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace vanto {

std::optional<FoldedQuery> FoldedQuery::fromText(std::string_view freeText) {
    std::string folded = SearchIndex::foldQuery(freeText);
    if (folded.empty()) return std::nullopt;
    FoldedQuery query;
    query.phrase.assign(folded.begin(), folded.end());
    auto word = query.phrase.begin();
    while (word != query.phrase.end()) {
        auto end = std::find(word, query.phrase.end(), ' ');
        // Neighbouring spaces give an empty word, which is skipped.
        if (end != word) {
            std::vector<std::uint8_t> bytes(word, end);
            if (std::find(query.words.begin(), query.words.end(), bytes) == query.words.end())
                query.words.push_back(std::move(bytes));
        }
        word = end == query.phrase.end() ? end : end + 1;
    }
    for (std::uint8_t b : query.phrase)
        if (b != ' ') query.letters.push_back(b);
    // Steps by code point, since a letter may take several bytes, and stops at the first letter:
    // "4111" leaves the flag false, "a4" sets it.
    for (std::size_t at = 0; at < folded.size() && !query.mayAbbreviate;)
        query.mayAbbreviate = u_isalpha(static_cast<UChar32>(Utf8::next(folded, at)));
    return query;
}

}  // namespace vanto
