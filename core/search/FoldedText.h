#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace vanto {

// A read-only view of bytes: needles, words, names.
using ByteSpan = std::span<const std::uint8_t>;

// Folded, searchable text: the bytes a search compares. `FoldedText{bytes}` wraps bytes that are already folded;
// `FoldedText::fromText` folds a text first. All searches here are plain byte searches.
struct FoldedText {
    struct Range {
        std::size_t lower = 0;
        std::size_t upper = 0;
        std::size_t size() const { return upper - lower; }
        friend bool operator==(const Range&, const Range&) = default;
    };

    static constexpr std::size_t noLimit = std::numeric_limits<std::size_t>::max();

    std::vector<std::uint8_t> bytes;

    static FoldedText fromText(std::string_view text);

    // An ASCII letter or digit, or any byte of 0x80 or more (every byte of a non-ASCII character).
    static bool isWordByte(std::uint8_t b) {
        return b >= 0x80 || (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
    }

    ByteSpan slice(Range range) const { return ByteSpan(bytes).subspan(range.lower, range.size()); }

    // The runs of word bytes, in text order; stops once `limit` ranges are found.
    std::vector<Range> wordRanges(std::size_t limit = noLimit) const;
    // The runs of bytes other than the space ("foo-bar.txt" is one name and three words).
    std::vector<Range> nameRanges(std::size_t limit = noLimit) const;
    // The vocabulary for typo matching: the first occurrence of each distinct word of 4 bytes or more, at most
    // 4000 of them taken in text order, returned shortest first (text order among equal lengths) so that a typo
    // search looks only at words of nearby length.
    std::vector<Range> distinctWords() const;

    // The needle is non-empty and occurs somewhere.
    bool contains(ByteSpan needle) const;
    // The needle is non-empty and occurs at the start of a word ("bar" in "foo-bar" and "barista", not "foobar").
    bool hasWordPrefix(ByteSpan needle) const;
    // Every occurrence of `needle`, left to right, resuming after each hit (so they never overlap).
    // An empty needle has none.
    std::vector<Range> occurrences(const std::vector<std::uint8_t>& needle) const;
};

}  // namespace vanto
