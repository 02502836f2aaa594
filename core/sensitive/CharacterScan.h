#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vanto::CharacterScan {

// The detector's finders match code points; these helpers look at the user-perceived characters (grapheme
// clusters) around a match, in valid UTF-8, without walking the whole text.

// `offset` when it is a character boundary, else the boundary before or after it.
std::size_t boundaryAtOrBefore(std::string_view text, std::size_t offset);
std::size_t boundaryAtOrAfter(std::string_view text, std::size_t offset);

// The first code point of the character just before `offset`, or none at the start of the text.
std::optional<char32_t> before(std::string_view text, std::size_t offset);
// The code point at `offset`, or none at the end of the text.
std::optional<char32_t> after(std::string_view text, std::size_t offset);

// The Unicode Alphabetic property.
bool isLetter(char32_t c);
// The Unicode Uppercase property.
bool isUppercaseLetter(char32_t c);
// Any Unicode numeric type (digits, fractions, Roman numerals…).
bool isNumber(char32_t c);
// The whole-number value of a numeric character, or none ("½" has none).
std::optional<long long> wholeNumberValue(char32_t c);

}  // namespace vanto::CharacterScan
