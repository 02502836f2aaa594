#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vanto::SearchHighlight {

// Only this many leading characters of a row's text are searched for highlights.
inline constexpr std::size_t characterLimit = 800;

// A half-open range of the row's text in UTF-16 code units, as Qt counts.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// The parts of `text` that match the query's free text, in the order found: the phrase's occurrences; else each
// word's occurrences (or, for a missing word of 5 bytes or more, the words one edit away); else the first
// characters of the words that spell a one-word query as initials; else the characters of the first name that
// holds the query's letters in order. Empty when nothing matches.
std::vector<Range> ranges(std::string_view text, std::string_view query);

}  // namespace vanto::SearchHighlight
