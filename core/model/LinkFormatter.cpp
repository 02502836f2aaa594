#include "core/model/LinkFormatter.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"

namespace vanto::LinkFormatter {

namespace {

// Removes `prefix` (ASCII, lower case) when the text's first characters are it in any letter case.
std::string_view withoutPrefix(std::string_view text, std::string_view prefix) {
    std::string_view head = Graphemes::prefix(text, prefix.size());
    if (Text::asciiLowercased(head) != prefix) return text;
    return text.substr(head.size());
}

// The last character is "/" on its own (not a slash inside a larger cluster).
bool endsWithSlash(std::string_view text) {
    if (!Text::endsWith(text, "/")) return false;
    if (text.size() == 1 || static_cast<unsigned char>(text[text.size() - 2]) < 0x80) return true;
    return Graphemes::boundaries(text).rbegin()[1] == text.size() - 1;
}

}  // namespace

std::string displayString(std::string_view link) {
    std::string_view text = Text::trimmed(link);
    text = withoutPrefix(text, "https://");
    text = withoutPrefix(text, "http://");
    text = withoutPrefix(text, "www.");
    if (endsWithSlash(text)) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace vanto::LinkFormatter
