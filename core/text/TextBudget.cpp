#include "core/text/TextBudget.h"

#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace vanto {

namespace {

// The largest code point boundary at or before `limit`.
std::size_t boundaryBefore(std::string_view text, std::size_t limit) {
    limit = std::min(limit, text.size());
    while (limit > 0 && !Utf8::isBoundary(text, limit)) --limit;
    return limit;
}

bool isJoinedEmoji(std::string_view character) {
    // A single emoji takes at most four bytes.
    if (character.size() <= 4) return false;
    std::size_t offset = 0;
    const auto first = static_cast<UChar32>(Utf8::next(character, offset));
    return u_hasBinaryProperty(first, UCHAR_EXTENDED_PICTOGRAPHIC) ||
           u_hasBinaryProperty(first, UCHAR_REGIONAL_INDICATOR);
}

}  // namespace

std::string_view TextBudget::cut(std::string_view text) const {
    // A text of no more bytes than any limit holds no more characters, emoji or bytes of one character than that.
    if (text.size() <= std::min({bytes, characters, joinedEmoji, characterBytes})) return text;
    const std::size_t limit = boundaryBefore(text, bytes);
    // The code point after the limit tells whether a character ends there; the break rules look no further ahead.
    std::size_t lookahead = limit;
    if (lookahead < text.size()) Utf8::next(text, lookahead);
    Graphemes::Cursor cursor(text.substr(0, lookahead));
    std::size_t end = 0;
    std::size_t emoji = 0;
    for (std::size_t taken = 0; taken < characters && end < limit; ++taken) {
        const std::size_t next = cursor.next(end);
        if (next > limit || next - end > characterBytes) {
            // Only a first character that alone is over a byte limit is cut inside.
            if (end == 0) return text.substr(0, boundaryBefore(text, std::min(limit, characterBytes)));
            break;
        }
        if (isJoinedEmoji(text.substr(end, next - end)) && ++emoji > joinedEmoji) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string TextBudget::shown(std::string_view text) const {
    const std::string_view kept = cut(text);
    std::string out(kept);
    if (kept.size() < text.size()) out += "\u2026";
    return out;
}

}  // namespace vanto
