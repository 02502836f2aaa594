/*
 * Finds the parts of a row's text to mark for a query, folding both and trying looser matches
 * until one finds something. ranges() cuts and folds the text, then the helpers compare folded
 * bytes and answer in offsets of the folded text. textRanges() carries those back through the
 * FoldedMap to bytes of the cut text and on to UTF-16 units. Map, cut text and offsets therefore
 * have to come from the same call.
 */
#include "core/search/SearchHighlight.h"

#include "core/search/FoldedMap.h"
#include "core/search/FoldedQuery.h"
#include "core/search/FuzzyMatch.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <optional>

namespace vanto::SearchHighlight {

namespace {

using FoldedRanges = std::vector<FoldedText::Range>;

// The starts of the words that spell `letters` as initials: the candidate with the fewest skipped words, the
// earliest on a tie.
std::optional<std::vector<std::size_t>> initialStarts(ByteSpan letters, const FoldedRanges& words,
                                                      const std::vector<std::uint8_t>& bytes) {
    std::optional<std::vector<std::size_t>> best;
    std::size_t bestSkips = 0;
    // Every word that begins with the first letter is tried as the start, and each later letter
    // takes the next word that fits. For the letters "gc" and the words "git big commit" the
    // offsets are 0 and 8, with one word skipped. `letters` must not be empty.
    for (std::size_t start = 0; start < words.size(); ++start) {
        if (bytes[words[start].lower] != letters[0]) continue;
        std::vector<std::size_t> offsets{words[start].lower};
        std::size_t skipped = 0;
        for (std::size_t w = start + 1; w < words.size() && offsets.size() < letters.size(); ++w) {
            if (bytes[words[w].lower] == letters[offsets.size()]) {
                offsets.push_back(words[w].lower);
            } else if (++skipped > letters.size()) {
                break;
            }
        }
        if (offsets.size() < letters.size() || skipped > letters.size()) continue;
        if (!best || skipped < bestSkips) {
            best = std::move(offsets);
            bestSkips = skipped;
        }
    }
    return best;
}

// The matched bytes of `letters` in the first fitting name.
std::optional<std::vector<std::size_t>> lettersInOrder(ByteSpan letters, const FoldedRanges& names,
                                                       const std::vector<std::uint8_t>& bytes) {
    for (FoldedText::Range name : names) {
        if (name.size() > FuzzyMatch::lettersNameMaximum || bytes[name.lower] != letters[0]) continue;
        // Taking the earliest fit for each letter finds a match whenever the name holds one: "shl"
        // in "searchhighlight" gives 0, 5 and 10.
        std::vector<std::size_t> matched{name.lower};
        for (std::size_t at = name.lower + 1; at < name.upper && matched.size() < letters.size(); ++at)
            if (bytes[at] == letters[matched.size()]) matched.push_back(at);
        if (matched.size() == letters.size()) return matched;
    }
    return std::nullopt;
}

FoldedRanges wordMatches(const FoldedMap& map, const FoldedQuery& query) {
    FoldedRanges collected;
    std::optional<FoldedRanges> mapWords;
    for (const auto& word : query.words) {
        FoldedRanges found = map.text.occurrences(word);
        if (found.empty() && word.size() >= FuzzyMatch::typoMinimumLength) {
            // Split at most once per call, and only when a word needs the typo search.
            if (!mapWords) mapWords = map.text.wordRanges();
            for (FoldedText::Range candidate : *mapWords)
                if (FuzzyMatch::withinOneEdit(word, map.text.slice(candidate))) found.push_back(candidate);
        }
        // Kept in the order of the query's words, neither sorted nor merged, so ranges may
        // overlap.
        collected.insert(collected.end(), found.begin(), found.end());
    }
    return collected;
}

// The folded ranges as UTF-16 ranges of the mapped text.
std::vector<Range> textRanges(const FoldedMap& map, std::string_view mapped, const FoldedRanges& folded) {
    // One slot per byte plus one, so that a range ending at the end of the text has a value. For a
    // two-byte letter, a four-byte emoji and "x", bytes 0-1 hold 0, bytes 2-5 hold 1, byte 6 holds
    // 3 and slot 7 holds 4.
    std::vector<std::size_t> utf16At(mapped.size() + 1, 0);
    std::size_t units = 0;
    for (std::size_t i = 0; i < mapped.size();) {
        std::size_t start = i;
        char32_t c = Utf8::next(mapped, i);
        for (std::size_t b = start; b < i; ++b) utf16At[b] = units;
        units += c > 0xFFFF ? 2 : 1;
    }
    utf16At[mapped.size()] = units;

    std::vector<Range> result;
    result.reserve(folded.size());
    for (FoldedText::Range range : folded) {
        FoldedText::Range bytes = map.range(range);
        result.push_back({utf16At[bytes.lower], utf16At[bytes.upper]});
    }
    return result;
}

FoldedRanges singleBytes(const std::vector<std::size_t>& offsets) {
    FoldedRanges ranges;
    for (std::size_t offset : offsets) ranges.push_back({offset, offset + 1});
    return ranges;
}

}  // namespace

std::vector<Range> ranges(std::string_view text, std::string_view query) {
    std::optional<FoldedQuery> folded = FoldedQuery::fromText(query);
    if (!folded) return {};
    std::string_view mapped = Graphemes::prefix(text, characterLimit);
    FoldedMap map(mapped);

    // The whole phrase goes first, or its words would also be marked where they stand alone.
    if (FoldedRanges phrase = map.text.occurrences(folded->phrase); !phrase.empty())
        return textRanges(map, mapped, phrase);
    if (FoldedRanges words = wordMatches(map, *folded); !words.empty()) return textRanges(map, mapped, words);

    if (!folded->mayAbbreviate) return {};
    const std::size_t letterCount = folded->letters.size();
    bool oneWord = folded->words.size() == 1;
    // Only initials require a single word; the letters stage below goes by the letter count alone
    // and also takes over when no initials fit.
    if (oneWord && letterCount >= FuzzyMatch::initialsMinimum && letterCount <= FuzzyMatch::initialsMaximum) {
        if (auto starts = initialStarts(folded->letters, map.text.wordRanges(), map.text.bytes))
            return textRanges(map, mapped, singleBytes(*starts));
    }
    if (letterCount >= FuzzyMatch::lettersMinimum) {
        if (auto matched = lettersInOrder(folded->letters, map.text.nameRanges(), map.text.bytes))
            return textRanges(map, mapped, singleBytes(*matched));
    }
    return {};
}

}  // namespace vanto::SearchHighlight
