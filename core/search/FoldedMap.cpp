#include "core/search/FoldedMap.h"

#include "core/search/SearchIndex.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

namespace vanto {

namespace {

char32_t firstCodePoint(std::string_view character) {
    std::size_t offset = 0;
    return Utf8::next(character, offset);
}

bool isLetterOrNumber(std::string_view character) {
    return (U_GET_GC_MASK(static_cast<UChar32>(firstCodePoint(character))) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// The character folded alone, as the index folds it.
std::string foldedCharacter(std::string_view character) {
    if (character.size() == 1) {
        char c = character[0];
        if (static_cast<unsigned char>(c) < 0x80) return std::string(1, c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return SearchIndex::straighteningQuotes(SearchIndex::unicodeFolded(character));
}

}  // namespace

FoldedMap::FoldedMap(std::string_view string) {
    // Stepped with the cursor, which sets the break rules up only once the text leaves ASCII: rows' labels are
    // mapped at every keystroke.
    std::vector<std::size_t> bounds{0};
    bounds.reserve(string.size() + 1);
    Graphemes::Cursor cursor(string);
    for (std::size_t at = 0; at < string.size();) bounds.push_back(at = cursor.next(at));
    text.bytes.reserve(string.size());
    starts.reserve(string.size());
    ends.reserve(string.size());
    const std::size_t count = bounds.size() - 1;
    auto character = [&](std::size_t i) { return string.substr(bounds[i], bounds[i + 1] - bounds[i]); };
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view current = character(i);
        std::string piece = foldedCharacter(current);
        if (piece == "'" && i > 0 && i + 1 < count && isLetterOrNumber(character(i - 1)) &&
            isLetterOrNumber(character(i + 1))) {
            // An apostrophe inside a word disappears, as in the index.
            continue;
        }
        if (current == "\t" || Text::isNewlineCharacter(current)) piece.assign(1, ' ');
        for (char b : piece) {
            text.bytes.push_back(static_cast<std::uint8_t>(b));
            starts.push_back(bounds[i]);
            ends.push_back(bounds[i + 1]);
        }
    }
}

}  // namespace vanto
