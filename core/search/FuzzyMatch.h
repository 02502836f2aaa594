#pragma once

#include "core/search/FoldedQuery.h"
#include "core/search/FoldedText.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchMatch.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vanto::FuzzyMatch {

// Only a query word of at least this many bytes may match with a typo.
inline constexpr std::size_t typoMinimumLength = 5;
// The initials tier runs for one-word queries of this many letters.
inline constexpr std::size_t initialsMinimum = 2;
inline constexpr std::size_t initialsMaximum = 8;
// The letters-in-order tier runs for queries of at least this many letters.
inline constexpr std::size_t lettersMinimum = 3;
// Names longer than this never match letters in order.
inline constexpr std::size_t lettersNameMaximum = 64;

// Tiers 0 to 3: the phrase at a word start of the title (0), the phrase in the content (1), every word in the
// content (2), the phrase or every word in the recognised text (3).
std::optional<SearchMatch> exact(const SearchIndex::Entry& entry, const FoldedQuery& query);
// Tiers 4 to 6, for items that `exact` missed: words with one typo (4), initials of the title's words (5),
// letters in order inside a title name (6).
std::optional<SearchMatch> fuzzy(const SearchIndex::Entry& entry, const FoldedQuery& query);

// Every word occurs in `text`, or has 5 bytes or more and is one edit from a word of `vocabulary` (ranges of
// `text`, as FoldedText::distinctWords gives them: shortest first).
bool matchesAllowingTypos(const std::vector<std::vector<std::uint8_t>>& words, const FoldedText& text,
                          const std::vector<FoldedText::Range>& vocabulary);
// One insertion, deletion, substitution or swap of neighbours turns one into the other (bytes, not characters).
bool withinOneEdit(ByteSpan a, ByteSpan b);
// The skipped title words of the best match of `letters` as initials of words of `title`.
std::optional<int> initials(ByteSpan letters, const FoldedText& title, const std::vector<FoldedText::Range>& words);
// The bytes skipped between the first and the last matched letter, when `name` starts with the first letter and
// holds the others in order.
std::optional<int> lettersInOrder(ByteSpan letters, ByteSpan name);

}  // namespace vanto::FuzzyMatch
