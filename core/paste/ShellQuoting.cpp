#include "core/paste/ShellQuoting.h"

#include "core/text/Utf8.h"

namespace vanto::ShellQuoting {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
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
    static constexpr char hex[] = "0123456789abcdef";
    std::string bytes;
    Utf8::append(bytes, control);
    for (unsigned char b : bytes) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
}

}  // namespace

bool hasControlCharacter(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size())
        if (isControl(Utf8::next(text, offset))) return true;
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
        const char32_t c = Utf8::next(text, offset);
        if (isControl(c)) {
            if (inQuotes) out += '\'';
            if (!inEscapes) out += "$'";
            inQuotes = false;
            inEscapes = true;
            appendEscape(out, c);
            continue;
        }
        if (inEscapes) out += '\'';
        if (!inQuotes) out += '\'';
        inEscapes = false;
        inQuotes = true;
        if (c == '\'')
            out += "'\\''";
        else
            Utf8::append(out, c);
    }
    if (inQuotes || inEscapes) out += '\'';
    return out;
}

bool isSafe(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c < 0x80 && std::string_view("/._-+,:@%").find(static_cast<char>(c)) != std::string_view::npos);
}

}  // namespace vanto::ShellQuoting
