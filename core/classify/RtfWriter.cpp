/*
 * Builds the RTF string in one pass: a header with a one-font table, the runs, then the closing
 * brace. document() puts linked runs into fields and passes every run to appendRun(), which wraps
 * emphasis in a brace group and leaves the characters to appendEscaped(). They all append to the
 * same string, so each must close the braces it opens.
 */
#include "core/classify/RtfWriter.h"

#include "core/text/Utf8.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace vanto::RtfWriter {

namespace {

void appendUnicode(std::string& out, char32_t codePoint) {
    const auto unit = [&](std::uint32_t value) {
        // The format's parameters are signed 16-bit numbers; "?" is the fallback for readers without Unicode.
        out += "\\u" + std::to_string(value > 0x7FFF ? static_cast<long>(value) - 0x10000 : static_cast<long>(value)) +
               "?";
    };
    if (codePoint > 0xFFFF) {
        const std::uint32_t value = codePoint - 0x10000;
        unit(0xD800 + (value >> 10));
        unit(0xDC00 + (value & 0x3FF));
    } else {
        unit(codePoint);
    }
}

void appendEscaped(std::string& out, std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t c = Utf8::next(text, offset);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\par\n";
        } else if (c == '\t') {
            // The blank ends the control word and is not shown; without it a following letter
            // would become part of the word.
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            appendUnicode(out, c);
        }
    }
}

void appendRun(std::string& out, const RtfReader::StyledRun& run) {
    const RtfReader::TextStyle& style = run.style;
    const bool isStyled = style.bold || style.italic || style.underline || style.strikethrough;
    if (!isStyled) return appendEscaped(out, run.text);
    out += '{';
    if (style.bold) out += "\\b";
    if (style.italic) out += "\\i";
    if (style.underline) out += "\\ul";
    if (style.strikethrough) out += "\\strike";
    out += ' ';
    appendEscaped(out, run.text);
    out += '}';
}

// A link's address inside the field's quotes: a quote would end it early.
std::string quotable(const std::string& link) {
    std::string out;
    for (const char c : link) out += c == '"' ? std::string("%22") : std::string(1, c);
    return out;
}

}  // namespace

std::string document(const std::vector<RtfReader::StyledRun>& runs, const Font& font) {
    std::string family;
    for (const char c : font.family) {
        // A semicolon ends the name in the font table.
        if (c != ';') family += c;
    }
    // RTF counts font sizes in half points: 10.5 points become 21, and a size of zero or less
    // becomes 12 points.
    const long halfPoints = std::lround(font.pointSize > 0 ? font.pointSize * 2 : 24);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil ";
    appendEscaped(out, family);
    out += ";}}\n\\f0\\fs" + std::to_string(halfPoints) + ' ';
    for (std::size_t i = 0; i < runs.size();) {
        const std::optional<std::string>& link = runs[i].style.link;
        if (!link) {
            appendRun(out, runs[i++]);
            continue;
        }
        // Neighbouring runs to the same address share one field.
        out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        appendEscaped(out, quotable(*link));
        out += "\"}}{\\fldrslt ";
        // The first run always matches its own link, so this loop advances at least once.
        for (; i < runs.size() && runs[i].style.link == link; ++i) appendRun(out, runs[i]);
        out += "}}";
    }
    out += "}";
    return out;
}

}  // namespace vanto::RtfWriter
