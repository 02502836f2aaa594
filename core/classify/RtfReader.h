#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// Reads the text of RTF that other applications put on the clipboard, for copies that offer rich text without a
// plain-text form. A subset: groups and destinations, control words and symbols, "\'hh" bytes in the document's
// ANSI code page, "\uN" with its fallback skipping, "\bin"; fonts, colours, pictures, fields' instructions and
// other non-text destinations are skipped. Of the formatting only emphasis and links are kept.
namespace RtfReader {

// The emphasis of a run of text.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // The address of a HYPERLINK field around the text.
    std::optional<std::string> link{};

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct StyledRun {
    std::string text;
    TextStyle style;

    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

// The document's text as valid UTF-8: paragraphs, lines and rows end with "\n", tabs and cells become "\t". None
// when the bytes do not start with "{\rtf" (after white space). Unbalanced groups are tolerated.
std::optional<std::string> plainText(std::string_view rtf);
// The same text in runs of one style each: no run is empty, and neighbours differ in style.
std::optional<std::vector<StyledRun>> styledRuns(std::string_view rtf);

}  // namespace RtfReader
}  // namespace vanto
