#include "core/sensitive/CharacterScan.h"

#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <cmath>

namespace vanto::CharacterScan {

// Most characters neither join nor are joined by their neighbours; the break rules are consulted only around the
// others.

std::size_t boundaryAtOrBefore(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (Graphemes::isPlainBoundary(text, offset)) return offset;
    const std::size_t start = Graphemes::previousBoundary(text, offset);
    return Graphemes::nextBoundary(text, start) == offset ? offset : start;
}

std::size_t boundaryAtOrAfter(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (Graphemes::isPlainBoundary(text, offset)) return offset;
    return Graphemes::nextBoundary(text, Graphemes::previousBoundary(text, offset));
}

std::optional<char32_t> before(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset > text.size()) return std::nullopt;
    std::size_t start = Graphemes::previousBoundary(text, offset);
    return Utf8::next(text, start);
}

std::optional<char32_t> after(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return std::nullopt;
    return Utf8::next(text, offset);
}

bool isLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool isUppercaseLetter(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

bool isNumber(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<long long> wholeNumberValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<long long>(c - '0');
    double value = u_getNumericValue(static_cast<UChar32>(c));
    if (value == U_NO_NUMERIC_VALUE || value != std::floor(value) || value < 0 || value > 1e15) return std::nullopt;
    return static_cast<long long>(value);
}

}  // namespace vanto::CharacterScan
