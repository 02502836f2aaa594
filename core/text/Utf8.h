#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::Utf8 {

bool isValid(std::string_view bytes);
// The bytes with every ill-formed sequence replaced by U+FFFD (text from outside is repaired at the edge).
std::string repaired(std::string_view bytes);

// Decodes the code point that starts at `offset` of valid UTF-8 and moves `offset` past it.
char32_t next(std::string_view text, std::size_t& offset);
// Decodes the code point that ends at `offset` of valid UTF-8 and moves `offset` to its start.
char32_t previous(std::string_view text, std::size_t& offset);
void append(std::string& out, char32_t codePoint);

// Whether `offset` lies on a code-point boundary (0 and size() included).
bool isBoundary(std::string_view text, std::size_t offset);

// Offsets between UTF-8 bytes and UTF-16 units (carets and ranges handed to Qt). An offset inside a code point
// counts up to the start of that code point.
std::size_t utf16Length(std::string_view text);
std::size_t utf16Offset(std::string_view text, std::size_t utf8Offset);
std::size_t utf8Offset(std::string_view text, std::size_t utf16Offset);

}  // namespace vanto::Utf8
