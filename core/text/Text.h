#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vanto::Text {

// U+000A, U+000B, U+000C, U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t codePoint);
// The Unicode White_Space property.
bool isWhitespace(char32_t codePoint);
// The set that trimming removes: space separators (Zs), tab, U+000A to U+000D, U+0085, U+2028, U+2029.
bool isTrimmable(char32_t codePoint);

// A character (grapheme cluster) is a newline or whitespace character when its first code point is one.
bool isNewlineCharacter(std::string_view character);
bool isWhitespaceCharacter(std::string_view character);

// Removes trimmable code points from both ends.
std::string_view trimmed(std::string_view text);
// Removes space separators (Zs) and tabs from both ends; line breaks stay.
std::string_view trimmedOfSpacesAndTabs(std::string_view text);

// Full Unicode lower-case mapping (root locale).
std::string lowercased(std::string_view text);
// ASCII capitals lowered; every other byte unchanged.
std::string asciiLowercased(std::string_view text);

// The text split at newline characters (a CR LF pair is one), empty pieces kept.
std::vector<std::string_view> splitAtNewlines(std::string_view text);
// The non-empty runs between whitespace characters.
std::vector<std::string_view> words(std::string_view text);
// Calls `visit(word)` with each of them in order, without gathering them first.
template <typename Visit>
void forEachWord(std::string_view text, Visit visit);

bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);

}  // namespace vanto::Text

#include "core/text/Text.inl"
