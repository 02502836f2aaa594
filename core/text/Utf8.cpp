/*
 * Validates, repairs, decodes and encodes UTF-8 with ICU's macros, and converts between byte and
 * UTF-16 offsets. The conversions step through the text with `next` from its start, so their cost
 * grows with the distance walked. Sizes and offsets pass through int32_t, so a text has to stay
 * below 2 GiB.
 */
#include "core/text/Utf8.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace vanto::Utf8 {

bool isValid(std::string_view bytes) {
    // Most copied text is ASCII: eight bytes at a time until a byte with its high bit set.
    std::size_t ascii = 0;
    for (std::uint64_t word; ascii + 8 <= bytes.size(); ascii += 8) {
        std::memcpy(&word, bytes.data() + ascii, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    // Only whole ASCII words were skipped, so decoding resumes at a code point start. With ten
    // ASCII bytes before an "é", it resumes at byte 8.
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    int32_t length = static_cast<int32_t>(bytes.size());
    for (auto i = static_cast<int32_t>(ascii); i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string repaired(std::string_view bytes) {
    if (isValid(bytes)) return std::string(bytes);
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    int32_t length = static_cast<int32_t>(bytes.size());
    std::string out;
    out.reserve(bytes.size() + 8);
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Even an ill-formed sequence moves `i` by at least one byte, so the loop ends. "a", 0xFF,
        // "b" grows from three bytes to five.
        U8_NEXT(s, i, length, c);
        append(out, c < 0 ? 0xFFFD : static_cast<char32_t>(c));
    }
    return out;
}

char32_t next(std::string_view text, std::size_t& offset) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = static_cast<int32_t>(offset);
    UChar32 c;
    // The macro reads the first byte without a bounds check: `offset` must be below the size.
    U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
    offset = static_cast<std::size_t>(i);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

char32_t previous(std::string_view text, std::size_t& offset) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = static_cast<int32_t>(offset);
    UChar32 c;
    // Likewise `offset` must be above 0, since the byte before it is read unchecked.
    U8_PREV(s, 0, i, c);
    offset = static_cast<std::size_t>(i);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

void append(std::string& out, char32_t codePoint) {
    uint8_t buffer[4];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, 4, static_cast<UChar32>(codePoint), error);
    // Surrogates and values above U+10FFFF have no UTF-8 form; U+FFFD is written in their place.
    if (error) {
        out += "\xEF\xBF\xBD";
        return;
    }
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

bool isBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset == text.size()) return true;
    if (offset > text.size()) return false;
    return (static_cast<uint8_t>(text[offset]) & 0xC0) != 0x80;
}

std::size_t utf16Length(std::string_view text) {
    return utf16Offset(text, text.size());
}

std::size_t utf16Offset(std::string_view text, std::size_t utf8Offset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = next(text, i);
        // `i` is already past the code point, so one that reaches beyond the offset is not
        // counted. In "a😀b", byte 3 gives 1 and byte 5 gives 3.
        if (i > utf8Offset) break;
        units += c > 0xFFFF ? 2 : 1;
    }
    return units;
}

std::size_t utf8Offset(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t c = next(text, i);
        units += c > 0xFFFF ? 2 : 1;
        // An offset between two surrogates goes back to the code point's start: in "a😀b", unit 2
        // gives byte 1 and unit 3 gives byte 5. Offsets past the end give the size.
        if (units > utf16Offset) return start;
    }
    return text.size();
}

}  // namespace vanto::Utf8
