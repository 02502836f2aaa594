#include "core/model/URL.h"
#include "core/paste/Characters.h"
#include "core/paste/PasteFormatFamilies.h"
#include "core/paste/PasteFormats.h"
#include "core/paste/ShellQuoting.h"
#include "core/support/Localization.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace vanto::PasteFormats {

namespace {

constexpr std::size_t maximumPathLength = 1024;

bool looksLikePath(std::string_view path) {
    if (!Text::startsWith(path, "/") && !Text::startsWith(path, "~/")) return false;
    if (path.find("://") != std::string_view::npos || Characters::containsLineBreak(path)) return false;
    if (Graphemes::count(Graphemes::prefix(path, maximumPathLength + 1)) > maximumPathLength) return false;
    return !Characters::isWhitespace(Characters::last(path));
}

}  // namespace

std::optional<std::vector<PasteFormat>> pathFormats(std::string_view path, const std::string& label,
                                                    const FormatContext& context) {
    if (!looksLikePath(path)) return std::nullopt;
    // "/home/me/" and "/home/me" are the same folder.
    std::string_view home = context.homeDirectory;
    while (!home.empty() && home.back() == '/') home.remove_suffix(1);

    // Without a known home folder "~" cannot be expanded.
    const bool tilde = Text::startsWith(path, "~/") && !home.empty();
    const std::string fullPath = tilde ? std::string(home) + std::string(path.substr(1)) : std::string(path);
    std::vector<PasteFormat> renderings = {{"path", label, std::string(path)}};
    if (tilde)
        renderings.push_back({"home", Localization::text("Full Path"), fullPath});
    else if (!home.empty() && Text::startsWith(path, std::string(home) + "/"))
        renderings.push_back({"home", Localization::text("~ Path"), "~" + std::string(path.substr(home.size()))});
    renderings.push_back({"quoted", Localization::text("Quoted"), shellEscaped(path)});
    if (Text::startsWith(fullPath, "/"))
        renderings.push_back({"fileURL", Localization::text("File URL"), URL::fileURL(fullPath).text()});
    return renderings;
}

std::string shellEscaped(std::string_view text) {
    // A "~" or "~/" in front stays outside any quoting, or the shell would not expand it.
    const std::size_t tilde = Text::startsWith(text, "~/") ? 2 : Text::startsWith(text, "~") ? 1 : 0;
    if (ShellQuoting::needsEscapes(text))
        return std::string(text.substr(0, tilde)) + ShellQuoting::quotedWithEscapes(text.substr(tilde));

    std::string out(text.substr(0, tilde));
    Graphemes::forEach(text.substr(tilde), [&](std::string_view character) {
        // Each ASCII scalar is escaped on its own: a combining mark after ";" must not hide it from the shell.
        std::size_t offset = 0;
        while (offset < character.size()) {
            const bool first = offset == 0;
            const char32_t c = Utf8::next(character, offset);
            if (!ShellQuoting::isSafe(c) && (c < 0x80 || first)) out += '\\';
            Utf8::append(out, c);
        }
        return true;
    });
    return out;
}

}  // namespace vanto::PasteFormats
