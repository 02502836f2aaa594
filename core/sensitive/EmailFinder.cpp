#include "core/sensitive/EmailFinder.h"

#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"

#include <cstring>

namespace vanto::SensitiveDataDetector {

namespace {

bool isLocalPartByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '%' || c == '+' || c == '-';
}

bool isLetterOrNumber(std::optional<char32_t> c) {
    return c && (CharacterScan::isLetter(*c) || CharacterScan::isNumber(*c));
}

}  // namespace

std::vector<SensitiveMatch> emails(std::string_view text, ByteRange window) {
    static const Regex address(R"(([A-Za-z0-9._%+-])[A-Za-z0-9._%+-]*(@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))",
                               Regex::anchored);
    std::vector<SensitiveMatch> found;
    std::string_view subject = text.substr(window.lower, window.size());
    // Every address holds an at-sign, and the leftmost match before one starts where the run of local-part
    // characters in front of it starts. Trying the pattern only there keeps long runs without an address from
    // being searched again from each of their characters.
    std::size_t from = 0;
    std::size_t at = 0;
    while (at < subject.size()) {
        const void* hit = std::memchr(subject.data() + at, '@', subject.size() - at);
        if (!hit) break;
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - subject.data());
        std::size_t start = at;
        while (start > from && isLocalPartByte(subject[start - 1])) --start;
        auto match = start < at ? address.find(subject, start) : std::nullopt;
        if (!match) {
            ++at;
            continue;
        }
        ByteRange range{window.lower + match->range().lower, window.lower + match->range().upper};
        from = at = match->range().upper;
        if (isLetterOrNumber(CharacterScan::before(text, range.lower)) ||
            isLetterOrNumber(CharacterScan::after(text, range.upper)))
            continue;
        std::string masked =
            std::string(match->text(subject, 1)) + "\u2022\u2022\u2022" + std::string(match->text(subject, 2));
        found.push_back({SensitiveKind::email, range, std::move(masked)});
    }
    return found;
}

}  // namespace vanto::SensitiveDataDetector
