#pragma once

#include <string_view>

namespace vanto::Characters {

// Helpers for rules that look at user-perceived characters; a character's class is that of its first scalar.

// The last character of the text (empty for the empty text).
std::string_view last(std::string_view text);

bool isLetter(std::string_view character);
bool isNumber(std::string_view character);
bool isLowercase(std::string_view character);
bool isWhitespace(std::string_view character);
// Some scalar of the text is a line break (line breaks never carry marks, so scalars and characters agree).
bool containsLineBreak(std::string_view text);

// The text begins with `prefix` and a character boundary follows it (so "```" does not match a backtick that
// carries a combining mark).
bool startsWith(std::string_view text, std::string_view prefix);

}  // namespace vanto::Characters
