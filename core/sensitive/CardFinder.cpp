#include "core/sensitive/CardFinder.h"

#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CardNetwork.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

namespace vanto::SensitiveDataDetector {

namespace {

bool isAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

char32_t firstCodePoint(std::string_view text, std::size_t offset) {
    return Utf8::next(text, offset);
}

bool onlyWhitespaceBefore(std::string_view text, std::size_t offset) {
    while (offset > 0) {
        offset = CharacterScan::previousBoundary(text, offset);
        if (!Text::isWhitespace(firstCodePoint(text, offset))) return false;
    }
    return true;
}

bool onlyWhitespaceAfter(std::string_view text, std::size_t offset) {
    while (offset < text.size()) {
        if (!Text::isWhitespace(firstCodePoint(text, offset))) return false;
        offset = Graphemes::nextBoundary(text, offset);
    }
    return true;
}

bool hasCardWord(std::string_view text) {
    static const Regex cardWord(R"((?i)\b(?:card|cc|visa|mastercard|amex|debit|credit)\b)");
    return cardWord.matches(text);
}

bool isOneDigitRepeated(std::string_view number) {
    std::size_t offset = 0;
    char32_t first = Utf8::next(number, offset);
    while (offset < number.size())
        if (Utf8::next(number, offset) != first) return false;
    return true;
}

// The lengths of the digit groups between blanks and hyphens.
bool isGroupedLikeACard(std::string_view number) {
    std::vector<std::size_t> groups;
    std::size_t length = 0;
    for (std::size_t i = 0; i < number.size();) {
        char c = number[i];
        if (c == ' ' || c == '-') {
            if (length > 0) groups.push_back(length);
            length = 0;
            ++i;
        } else {
            Utf8::next(number, i);
            ++length;
        }
    }
    if (length > 0) groups.push_back(length);
    using Groups = std::vector<std::size_t>;
    return groups == Groups{4, 4, 4, 4} || groups == Groups{4, 6, 5} || groups == Groups{4, 6, 4};
}

}  // namespace

std::vector<ByteRange> cardRegions(std::string_view text) {
    std::vector<ByteRange> regions;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        i = ByteScan::nextDigit(text, i);
        if (i == n) break;
        std::size_t first = i;
        std::size_t digitCount = 0;
        std::size_t last = i;
        while (i < n) {
            if (isAsciiDigit(bytes[i])) {
                ++digitCount;
                last = i++;
            } else if ((bytes[i] == ' ' || bytes[i] == '-') && i == last + 1 && i + 1 < n &&
                       isAsciiDigit(bytes[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        if (digitCount >= 12) regions.push_back({first, last + 1});
    }
    return stringRanges(std::move(regions), text);
}

std::vector<SensitiveMatch> cards(std::string_view text, ByteRange window) {
    static const Regex number(R"(\d(?:[ -]?\d){11,18})");
    std::vector<SensitiveMatch> found;
    std::string_view subject = text.substr(window.lower, window.size());
    for (Regex::Scan scan(number, subject); auto match = scan.next();) {
        ByteRange range{window.lower + match->range().lower, window.lower + match->range().upper};
        std::string_view matched = text.substr(range.lower, range.size());
        std::string number = digits(matched);
        if (!cardNetwork(number)) continue;
        if (isOneDigitRepeated(number)) continue;
        if (!passesLuhn(number)) continue;
        if (auto c = CharacterScan::before(text, range.lower); c && CharacterScan::isNumber(*c)) continue;
        if (auto c = CharacterScan::after(text, range.upper); c && CharacterScan::isNumber(*c)) continue;
        if (!isCopiedLikeACard(range, text)) continue;
        // The last four digits (code points: digits of other scripts take several bytes).
        std::size_t lastFour = number.size();
        for (int k = 0; k < 4 && lastFour > 0; ++k) Utf8::previous(number, lastFour);
        found.push_back({SensitiveKind::card, range, "\u2022\u2022\u2022\u2022 " + number.substr(lastFour)});
    }
    return found;
}

bool isCopiedLikeACard(ByteRange range, std::string_view text) {
    if (onlyWhitespaceBefore(text, range.lower) && onlyWhitespaceAfter(text, range.upper)) return true;

    // Walk back over the number's own line (at most 2000 characters): the last 40 characters may hold a card
    // word; the token written directly before the number may be a URL.
    constexpr int lineLimit = 2000;
    constexpr int wordWindow = 40;
    std::size_t wordWindowStart = range.lower;
    std::size_t tokenStart = range.lower;
    bool tokenClosed = false;
    std::size_t offset = range.lower;
    for (int steps = 0; steps < lineLimit && offset > 0; ++steps) {
        std::size_t previous = CharacterScan::previousBoundary(text, offset);
        std::string_view character = text.substr(previous, offset - previous);
        if (Text::isNewlineCharacter(character)) break;
        if (steps < wordWindow) wordWindowStart = previous;
        if (!tokenClosed) {
            if (Text::isWhitespaceCharacter(character) || character == "\"" || character == "'")
                tokenClosed = true;
            else
                tokenStart = previous;
        }
        if (tokenClosed && steps >= wordWindow) break;
        offset = previous;
    }
    if (hasCardWord(text.substr(wordWindowStart, range.lower - wordWindowStart))) return true;
    if (text.substr(tokenStart, range.lower - tokenStart).find("://") != std::string_view::npos) return false;
    return isGroupedLikeACard(text.substr(range.lower, range.size()));
}

}  // namespace vanto::SensitiveDataDetector
