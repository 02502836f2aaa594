#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace vanto::Characters {

// Helpers for rules that look at user-perceived characters; a character's class is that of its first scalar.

// Whether the character is one of the set.
bool isOneOf(std::string_view character, std::initializer_list<std::string_view> set);

// The last character of the text (empty for the empty text).
std::string_view last(std::string_view text);

bool isLetter(std::string_view character);
bool isNumber(std::string_view character);
bool isLowercase(std::string_view character);
bool isWhitespace(std::string_view character);
bool isUppercase(std::string_view character);
// The columns a terminal gives the character: two for a wide or full-width East Asian character, else one.
std::size_t columns(std::string_view character);
// Some scalar of the text is a line break (line breaks never carry marks, so scalars and characters agree).
bool containsLineBreak(std::string_view text);

// The line's last character, past trailing spaces, closing quotes and brackets, ends a sentence.
bool endsSentence(std::string_view line);
// The line holds one sentence at most, the one it may end with: no full stop, exclamation or question mark is
// followed by spaces and a capital.
bool holdsOneSentence(std::string_view content);

// The text begins with `prefix` and a character boundary follows it (so "```" does not match a backtick that
// carries a combining mark).
bool startsWith(std::string_view text, std::string_view prefix);

}  // namespace vanto::Characters
