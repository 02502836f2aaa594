/*
 * Re-spaces JSON in one pass over its scalars, carrying the nesting depth and whether the position
 * is inside a string literal. White space outside strings is dropped, and the pretty form puts its
 * own back around brackets, commas and colons. To keep empty containers on one line, an opening
 * bracket looks ahead in the input and a closing one looks back in the output.
 */
#include "core/paste/JSONLayout.h"

#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace vanto::JSONLayout {

namespace {

// The next scalar after `offset` that is not white space (0 at the end).
char32_t nextNonWhitespace(std::string_view text, std::size_t offset) {
    // `offset` is a copy, so looking ahead does not move the main loop.
    while (offset < text.size()) {
        const char32_t c = Utf8::next(text, offset);
        if (!Text::isWhitespace(c)) return c;
    }
    return 0;
}

// The last scalar of the output that is not white space (0 when there is none).
char32_t lastNonWhitespace(std::string_view text) {
    // Walks back from the end and stops at the first visible scalar, so a long output is not read
    // again for each bracket.
    std::size_t offset = text.size();
    while (offset > 0) {
        const char32_t c = Utf8::previous(text, offset);
        if (!Text::isWhitespace(c)) return c;
    }
    return 0;
}

}  // namespace

std::optional<std::string> reformat(std::string_view text, bool pretty) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    bool inString = false;
    bool escaped = false;
    std::size_t depth = 0;
    // Indents by the depth at the time of the call, so an opening bracket raises the depth before
    // it and a closing bracket lowers it before it. In `{"a":[1]}` the 1 gets four spaces, its "]"
    // two and the "}" none.
    auto lineBreak = [&] {
        out += '\n';
        out.append(depth * 2, ' ');
    };

    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const char32_t c = Utf8::next(text, offset);
        const std::string_view scalar = text.substr(start, offset - start);
        if (inString) {
            out += scalar;
            // An escape covers exactly one scalar: in `"a\"b"` the inner quote does not end the
            // string, while in `"\\"` the second backslash uses up the escape and the quote does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                out += '"';
                inString = true;
                break;
            case '{':
            case '[': {
                out += scalar;
                ++depth;
                const char32_t next = nextNonWhitespace(text, offset);
                if (pretty && next != '}' && next != ']') lineBreak();
                break;
            }
            case '}':
            case ']': {
                // A closing bracket with nothing open is refused before the unsigned depth could
                // wrap below zero.
                if (depth == 0) return std::nullopt;
                --depth;
                // In `{ }` the output still ends with "{", so no break is added and the result is
                // "{}".
                const char32_t last = lastNonWhitespace(out);
                if (pretty && last != '{' && last != '[') lineBreak();
                out += scalar;
                break;
            }
            case ',':
                out += ',';
                if (pretty) lineBreak();
                break;
            case ':':
                out += pretty ? ": " : ":";
                break;
            default:
                if (!Text::isWhitespace(c)) out += scalar;
        }
    }
    // Brackets left open or an unfinished string give none, and the output so far is dropped.
    if (depth != 0 || inString) return std::nullopt;
    return out;
}

}  // namespace vanto::JSONLayout
