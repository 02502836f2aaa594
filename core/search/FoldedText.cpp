/*
 * Searches folded bytes for words, names and needles, and answers with half-open byte ranges into
 * them. Word and name ranges share one run scanner that differs only in its byte test, and the
 * needle searches share one bounded memmem call. Ranges are plain offsets, so they hold only as
 * long as the bytes stay unchanged.
 */
#include "core/search/FoldedText.h"

#include "core/search/SearchIndex.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace vanto {

namespace {

// The size test also keeps haystack.size() - from from wrapping. A hit points into the haystack,
// so callers subtract its start to get an offset.
const std::uint8_t* find(ByteSpan haystack, std::size_t from, ByteSpan needle) {
    if (from + needle.size() > haystack.size()) return nullptr;
    return static_cast<const std::uint8_t*>(
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size()));
}

// Collects the longest stretches of bytes that pass the test: with word bytes, "ab cd" gives {0,
// 2} and {3, 5}.
template <typename Belongs>
std::vector<FoldedText::Range> runs(const std::vector<std::uint8_t>& bytes, std::size_t limit, Belongs belongs) {
    std::vector<FoldedText::Range> ranges;
    // The limit is otherwise tested only after a range is added, so zero needs its own exit.
    if (limit == 0) return ranges;
    std::size_t start = 0;
    bool inRun = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bool member = belongs(bytes[i]);
        if (member && !inRun) {
            start = i;
            inRun = true;
        } else if (!member && inRun) {
            ranges.push_back({start, i});
            inRun = false;
            if (ranges.size() >= limit) return ranges;
        }
    }
    // A run that reaches the end of the text has no byte after it to close it.
    if (inRun) ranges.push_back({start, bytes.size()});
    return ranges;
}

}  // namespace

FoldedText FoldedText::fromText(std::string_view text) {
    return FoldedText{SearchIndex::foldedBytes(text)};
}

std::vector<FoldedText::Range> FoldedText::wordRanges(std::size_t limit) const {
    return runs(bytes, limit, [](std::uint8_t b) { return isWordByte(b); });
}

std::vector<FoldedText::Range> FoldedText::nameRanges(std::size_t limit) const {
    return runs(bytes, limit, [](std::uint8_t b) { return b != ' '; });
}

std::vector<FoldedText::Range> FoldedText::distinctWords() const {
    constexpr std::size_t minimumLength = 4;
    std::vector<Range> vocabulary;
    // Holds views into the bytes, not copies, so the bytes must not change during the loop.
    std::unordered_set<std::string_view> seen;
    const char* base = reinterpret_cast<const char*>(bytes.data());
    for (Range word : wordRanges()) {
        // Length is in bytes, so a word of two Cyrillic letters already counts as 4.
        if (word.size() < minimumLength) continue;
        if (!seen.insert(std::string_view(base + word.lower, word.size())).second) continue;
        vocabulary.push_back(word);
        if (vocabulary.size() >= SearchIndex::vocabularyLimit) break;
    }
    std::stable_sort(vocabulary.begin(), vocabulary.end(), [](Range a, Range b) { return a.size() < b.size(); });
    return vocabulary;
}

bool FoldedText::contains(ByteSpan needle) const {
    // memmem finds an empty needle at the start of any text, hence the separate test.
    return !needle.empty() && find(bytes, 0, needle) != nullptr;
}

bool FoldedText::hasWordPrefix(ByteSpan needle) const {
    if (needle.empty()) return false;
    std::size_t from = 0;
    while (const std::uint8_t* hit = find(bytes, from, needle)) {
        std::size_t at = static_cast<std::size_t>(hit - bytes.data());
        if (at == 0 || !isWordByte(bytes[at - 1])) return true;
        // Advances by one byte, not by the needle's length, because a hit inside a word may
        // overlap one that starts a word: "a-a" in "xa-a-a" is found at 1, after a letter, then at
        // 3, after the hyphen.
        from = at + 1;
    }
    return false;
}

std::vector<FoldedText::Range> FoldedText::occurrences(const std::vector<std::uint8_t>& needle) const {
    std::vector<Range> ranges;
    if (needle.empty()) return ranges;
    std::size_t from = 0;
    while (const std::uint8_t* hit = find(bytes, from, needle)) {
        std::size_t at = static_cast<std::size_t>(hit - bytes.data());
        ranges.push_back({at, at + needle.size()});
        // Resumes past the whole hit: "aa" in "aaaa" gives {0, 2} and {2, 4}.
        from = at + needle.size();
    }
    return ranges;
}

}  // namespace vanto
