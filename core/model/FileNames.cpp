#include "core/model/FileNames.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace vanto::FileNames {

namespace {

// Whether the name ends with the suffix in any letter case; if so, the name without its last characters.
std::optional<std::string_view> withoutSuffix(std::string_view name, std::string_view suffix) {
    std::size_t count = Graphemes::count(suffix);
    std::vector<std::size_t> bounds = Graphemes::boundaries(name);
    if (bounds.size() - 1 < count) return std::nullopt;
    std::size_t start = bounds[bounds.size() - 1 - count];
    if (Text::lowercased(name.substr(start)) != Text::lowercased(suffix)) return std::nullopt;
    return name.substr(0, start);
}

// Empty, or only spaces, tabs and other space separators.
bool isBlank(std::string_view name) {
    std::size_t offset = 0;
    while (offset < name.size()) {
        char32_t c = Utf8::next(name, offset);
        if (Text::isNewline(c) || !Text::isTrimmable(c)) return false;
    }
    return true;
}

}  // namespace

std::string available(std::string_view name, std::string_view extension,
                      const std::function<bool(const std::string&)>& isTaken) {
    std::string suffix = "." + std::string(extension);
    if (auto stem = withoutSuffix(name, suffix)) name = *stem;
    std::string base(name);
    for (char& c : base)
        if (c == '/' || c == ':') c = '-';
    if (isBlank(base)) base = "Image";

    std::string candidate = base + suffix;
    for (long long number = 2; isTaken(candidate); ++number) candidate = base + " " + std::to_string(number) + suffix;
    return candidate;
}

}  // namespace vanto::FileNames
