#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// One pass over a text for what the detector's prefilter looks for at every byte: the keywords of its windows
// (matched against the text with ASCII capitals lowered) and the known key prefixes. It finds what the separate
// scans find, one keyword at a time and one prefix table walk: per group the windows of regions(), and the
// matches of KnownKeyPrefixes::matches().
namespace vanto::SensitiveDataDetector {

// The groups of keywords whose windows gate one finder each.
enum class KeywordGroup { password, privateKey, key, email };
inline constexpr std::size_t keywordGroupCount = 4;

// The words of a group, lower-case ASCII, as regions() takes them.
const std::vector<std::string_view>& keywords(KeywordGroup group);

struct Triggers {
    std::array<std::vector<ByteRange>, keywordGroupCount> windows;
    std::vector<SensitiveMatch> knownKeys;

    const std::vector<ByteRange>& windowsOf(KeywordGroup group) const {
        return windows[static_cast<std::size_t>(group)];
    }
};

Triggers triggers(std::string_view text);

// The window of a keyword found at `at`: from the start of its line to the end of the next line that holds more
// than white space (with its line feed), or to the end of the text. `lineEnd` is the keyword's own line feed, or
// the size of the text: the line's other keywords make the same window.
struct LineWindow {
    ByteRange window;
    std::size_t lineEnd = 0;
};
LineWindow lineWindow(std::string_view text, std::size_t at);

}  // namespace vanto::SensitiveDataDetector
