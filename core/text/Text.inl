#pragma once

#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

namespace vanto::Text {

template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
    Graphemes::Cursor cursor(text);
    std::size_t wordStart = std::string_view::npos;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        const bool isSpace = isWhitespace(Utf8::next(text, next));
        if (isSpace && wordStart != std::string_view::npos) {
            visit(text.substr(wordStart, offset - wordStart));
            wordStart = std::string_view::npos;
        } else if (!isSpace && wordStart == std::string_view::npos) {
            wordStart = offset;
        }
        offset = cursor.next(offset);
    }
    if (wordStart != std::string_view::npos) visit(text.substr(wordStart));
}

}  // namespace vanto::Text
