#pragma once

namespace vanto::Graphemes {

template <typename Visit>
void forEach(std::string_view text, Visit visit) {
    Cursor cursor(text);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = cursor.next(start);
        if (!visit(text.substr(start, end - start))) return;
        start = end;
    }
}

}  // namespace vanto::Graphemes
