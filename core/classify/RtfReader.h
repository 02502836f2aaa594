#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// Reads the text of RTF that other applications put on the clipboard, for copies that offer rich text without a
// plain-text form. A subset: groups and destinations, control words and symbols, "\'hh" bytes in the document's
// ANSI code page, "\uN" with its fallback skipping, "\bin"; fonts, colours, pictures, fields' instructions and
// other non-text destinations are skipped. Formatting is dropped.
namespace RtfReader {

// The document's text as valid UTF-8: paragraphs, lines and rows end with "\n", tabs and cells become "\t". None
// when the bytes do not start with "{\rtf" (after white space). Unbalanced groups are tolerated.
std::optional<std::string> plainText(std::string_view rtf);

}  // namespace RtfReader
}  // namespace vanto
