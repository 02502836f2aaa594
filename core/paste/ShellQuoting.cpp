#include "core/paste/ShellQuoting.h"

#include "core/text/Utf8.h"

#include <optional>

namespace vanto::ShellQuoting {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The scalar at `offset`, or none for bytes that are not UTF-8; moves `offset` past what it read either way.
std::optional<char32_t> nextScalar(std::string_view text, std::size_t& offset) {
    const std::size_t start = offset;
    const char32_t c = Utf8::next(text, offset);
    // A decoding error reads as U+FFFD too, but only a real one is spelled EF BF BD.
    if (c == 0xFFFD && text.substr(start, offset - start) != "\xEF\xBF\xBD") return std::nullopt;
    return c;
}

void appendHexEscapes(std::string& out, std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    for (unsigned char b : bytes) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
}

void appendEscape(std::string& out, char32_t control) {
    switch (control) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    std::string bytes;
    Utf8::append(bytes, control);
    appendHexEscapes(out, bytes);
}

}  // namespace

bool needsEscapes(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::optional<char32_t> c = nextScalar(text, offset);
        if (!c || isControl(*c)) return true;
    }
    return false;
}

std::string singleQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string quotedWithEscapes(std::string_view text) {
    std::string out;
    bool inQuotes = false;
    bool inEscapes = false;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        const std::optional<char32_t> c = nextScalar(text, offset);
        if (!c || isControl(*c)) {
            if (inQuotes) out += '\'';
            if (!inEscapes) out += "$'";
            inQuotes = false;
            inEscapes = true;
            if (c)
                appendEscape(out, *c);
            else
                appendHexEscapes(out, text.substr(start, offset - start));
            continue;
        }
        if (inEscapes) out += '\'';
        if (!inQuotes) out += '\'';
        inEscapes = false;
        inQuotes = true;
        if (*c == '\'')
            out += "'\\''";
        else
            Utf8::append(out, *c);
    }
    if (inQuotes || inEscapes) out += '\'';
    return out;
}

bool isSafe(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c < 0x80 && std::string_view("/._-+,:@%").find(static_cast<char>(c)) != std::string_view::npos);
}

}  // namespace vanto::ShellQuoting
