/*
 * Classifies code points as newline, whitespace or trimmable, and builds trimming, splitting and
 * lower-casing on such tests. Trimming and splitting return views into the caller's bytes, so that
 * text has to outlive the results, while lower-casing returns new strings. Trimming steps by code
 * point; splitting needs whole characters and takes their ends from a grapheme cursor.
 */
#include "core/text/Text.h"

#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <unicode/casemap.h>
#include <unicode/uchar.h>

namespace vanto::Text {

bool isNewline(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool isTrimmable(char32_t c) {
    if (c == ' ' || c == '\t' || isNewline(c)) return true;
    // No other ASCII character is a space separator, so the ICU lookup is spared. Beyond ASCII,
    // U+00A0 is trimmed but the zero-width space U+200B, a format character, stays.
    if (c < 0x80) return false;
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

namespace {
char32_t firstCodePoint(std::string_view character) {
    // Zero is neither newline nor whitespace, so both callers answer false for an empty character.
    if (character.empty()) return 0;
    std::size_t offset = 0;
    return Utf8::next(character, offset);
}
}  // namespace

bool isNewlineCharacter(std::string_view character) {
    return isNewline(firstCodePoint(character));
}
bool isWhitespaceCharacter(std::string_view character) {
    return isWhitespace(firstCodePoint(character));
}

namespace {
template <typename Trims>
std::string_view trimmedOf(std::string_view text, Trims trims) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!trims(Utf8::next(text, next))) break;
        start = next;
    }
    std::size_t end = text.size();
    // Stopping at `start` gives an empty view for a text that is all blank and keeps `previous`
    // from stepping back from offset 0. "  a " ends with start 2 and end 3.
    while (end > start) {
        std::size_t previous = end;
        if (!trims(Utf8::previous(text, previous))) break;
        end = previous;
    }
    return text.substr(start, end - start);
}
}  // namespace

std::string_view trimmed(std::string_view text) {
    return trimmedOf(text, isTrimmable);
}

std::string_view trimmedOfSpacesAndTabs(std::string_view text) {
    return trimmedOf(text, [](char32_t c) { return isTrimmable(c) && !isNewline(c); });
}

std::string lowercased(std::string_view text) {
    bool ascii = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return asciiLowercased(text);
    // Lower-casing can lengthen a text: U+0130 takes two bytes, its lower-case form three. The
    // spare bytes usually save a second pass.
    std::string out(text.size() + 16, '\0');
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = icu::CaseMap::utf8ToLower("", 0, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                                   static_cast<int32_t>(out.size()), nullptr, status);
        // On overflow ICU still reports the full length needed, so the second pass fits.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length), '\0');
            continue;
        }
        if (U_FAILURE(status)) return std::string(text);
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

// Walks the text with one cursor, as forEachWord does: a fresh break iterator per character would rescan each
// run of flags from its start.
std::vector<std::string_view> splitAtNewlines(std::string_view text) {
    std::vector<std::string_view> pieces;
    Graphemes::Cursor cursor(text);
    std::size_t pieceStart = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        // `offset` is at a character start here, so this tests the character's first code point;
        // `next` is otherwise unused, as the step goes to `end`. In "a\r\nb" the break at 1 ends
        // at 3, giving "a" and "b".
        const bool isBreak = isNewline(Utf8::next(text, next));
        // A newline character is a whole grapheme cluster: CR LF, or a newline with marks after it.
        const std::size_t end = cursor.next(offset);
        if (isBreak) {
            pieces.push_back(text.substr(pieceStart, offset - pieceStart));
            pieceStart = end;
        }
        offset = end;
    }
    // The rest is added even when empty: "a\n" gives "a" and "", and an empty text gives one empty
    // piece.
    pieces.push_back(text.substr(pieceStart));
    return pieces;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    forEachWord(text, [&result](std::string_view word) { result.push_back(word); });
    return result;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace vanto::Text
