#include "core/search/FuzzyMatch.h"

#include <algorithm>

namespace vanto::FuzzyMatch {

namespace {

bool containsAll(const FoldedText& text, const std::vector<std::vector<std::uint8_t>>& words) {
    return std::all_of(words.begin(), words.end(), [&](const auto& word) { return text.contains(word); });
}

bool equalBytes(ByteSpan a, ByteSpan b) {
    return std::ranges::equal(a, b);
}

}  // namespace

std::optional<SearchMatch> exact(const SearchIndex::Entry& entry, const FoldedQuery& query) {
    bool severalWords = query.words.size() >= 2;
    if (entry.title.hasWordPrefix(query.phrase)) return SearchMatch{0, 0, MatchReason::title};
    if (entry.content.contains(query.phrase)) return SearchMatch{1, 0, MatchReason::content};
    if (severalWords && containsAll(entry.content, query.words)) return SearchMatch{2, 0, MatchReason::content};
    if (entry.imageText &&
        (entry.imageText->contains(query.phrase) || (severalWords && containsAll(*entry.imageText, query.words))))
        return SearchMatch{3, 0, MatchReason::textInImage};
    return std::nullopt;
}

std::optional<SearchMatch> fuzzy(const SearchIndex::Entry& entry, const FoldedQuery& query) {
    bool mayHaveTypos = std::any_of(query.words.begin(), query.words.end(),
                                    [](const auto& word) { return word.size() >= typoMinimumLength; });
    if (mayHaveTypos) {
        if (matchesAllowingTypos(query.words, entry.content, entry.contentWords))
            return SearchMatch{4, 0, MatchReason::content};
        if (entry.imageText && matchesAllowingTypos(query.words, *entry.imageText, entry.imageWords))
            return SearchMatch{4, 0, MatchReason::textInImage};
    }
    if (!query.mayAbbreviate) return std::nullopt;
    std::size_t letterCount = query.letters.size();
    if (query.words.size() == 1 && letterCount >= initialsMinimum && letterCount <= initialsMaximum) {
        if (auto skipped = initials(query.letters, entry.title, entry.titleWords))
            return SearchMatch{5, *skipped, MatchReason::title};
    }
    if (letterCount >= lettersMinimum) {
        std::optional<int> best;
        for (FoldedText::Range name : entry.titleNames) {
            auto skipped = lettersInOrder(query.letters, entry.title.slice(name));
            if (skipped && (!best || *skipped < *best)) best = skipped;
        }
        if (best) return SearchMatch{6, *best, MatchReason::title};
    }
    return std::nullopt;
}

bool matchesAllowingTypos(const std::vector<std::vector<std::uint8_t>>& words, const FoldedText& text,
                          const std::vector<FoldedText::Range>& vocabulary) {
    for (const auto& word : words) {
        if (text.contains(word)) continue;
        if (word.size() < typoMinimumLength) return false;
        // The vocabulary is sorted by length; only words one byte shorter to one byte longer can be one edit away.
        auto first = std::partition_point(vocabulary.begin(), vocabulary.end(),
                                          [&](FoldedText::Range v) { return v.size() + 1 < word.size(); });
        bool found = false;
        for (auto v = first; v != vocabulary.end() && v->size() <= word.size() + 1; ++v) {
            if (withinOneEdit(word, text.slice(*v))) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool withinOneEdit(ByteSpan a, ByteSpan b) {
    ByteSpan shorter = a.size() <= b.size() ? a : b;
    ByteSpan longer = a.size() <= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1) return false;
    std::size_t i = 0;
    while (i < shorter.size() && shorter[i] == longer[i]) ++i;
    if (i == shorter.size()) return true;
    if (shorter.size() == longer.size()) {
        if (equalBytes(shorter.subspan(i + 1), longer.subspan(i + 1))) return true;
        return i + 1 < shorter.size() && shorter[i] == longer[i + 1] && shorter[i + 1] == longer[i] &&
               equalBytes(shorter.subspan(i + 2), longer.subspan(i + 2));
    }
    return equalBytes(shorter.subspan(i), longer.subspan(i + 1));
}

std::optional<int> initials(ByteSpan letters, const FoldedText& title, const std::vector<FoldedText::Range>& words) {
    if (letters.empty() || words.empty()) return std::nullopt;
    const int allowedSkips = static_cast<int>(letters.size());
    std::optional<int> best;
    for (std::size_t start = 0; start < words.size(); ++start) {
        if (words[start].size() == 0 || title.bytes[words[start].lower] != letters[0]) continue;
        std::size_t matched = 1;
        int skipped = 0;
        for (std::size_t w = start + 1; w < words.size() && matched < letters.size(); ++w) {
            if (words[w].size() > 0 && title.bytes[words[w].lower] == letters[matched]) {
                ++matched;
            } else if (++skipped > allowedSkips) {
                break;
            }
        }
        if (matched < letters.size() || skipped > allowedSkips) continue;
        if (skipped == 0) return 0;
        if (!best || skipped < *best) best = skipped;
    }
    return best;
}

std::optional<int> lettersInOrder(ByteSpan letters, ByteSpan name) {
    if (name.empty()) return letters.empty() ? std::optional<int>(0) : std::nullopt;
    if (letters.empty()) return 0;
    if (name.size() > lettersNameMaximum || letters.size() > name.size() || name[0] != letters[0]) return std::nullopt;
    std::size_t position = 1;
    int skipped = 0;
    for (std::size_t l = 1; l < letters.size(); ++l) {
        while (position < name.size() && name[position] != letters[l]) {
            ++position;
            ++skipped;
        }
        if (position == name.size()) return std::nullopt;
        ++position;
    }
    return skipped;
}

}  // namespace vanto::FuzzyMatch
