#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vanto {

// How much of a text a view may hand to text layout. Shaping costs grow with the text, and a copied text can be
// megabytes on one line or a single character of millions of combining marks: every view that shows item text cuts
// it to a budget first, in bytes, in characters (grapheme clusters) and in joined emoji.
struct TextBudget {
    // A character longer than this is no character anyone writes (the longest emoji sequences take 40 bytes, stacked
    // diacritics a few dozen marks), and layout time grows with the square of its marks: the cut ends before it, or
    // inside it when it comes first.
    static constexpr std::size_t characterBytes = 256;

    std::size_t bytes = 0;
    std::size_t characters = 0;
    // Emoji of several code points (flags, skin tones, joined families): layout decodes the colour bitmap of each
    // one anew every time it measures it, which costs as much as hundreds of letters.
    std::size_t joinedEmoji = 0;

    // The start of `text` that keeps within the budget. It ends on a character boundary, except when the first
    // character alone is over a byte limit: that one is cut at a code point boundary. Reads no more than the byte
    // budget and one code point, however long the text or its characters.
    std::string_view cut(std::string_view text) const;
    // The cut with "…" after it when something was left out.
    std::string shown(std::string_view text) const;
};

}  // namespace vanto
