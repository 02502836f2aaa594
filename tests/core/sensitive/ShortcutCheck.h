#pragma once

// The detector's finders take shortcuts: they try their patterns only where a match can start, read plain-ASCII
// patterns by hand, and walk the text around card numbers once for all of them. Each must find exactly what the
// plain way finds: a search with the whole pattern from every position, and a walk back from every number.
// Shared by the unit test and the fuzz target.

#include "core/sensitive/CardFinder.h"
#include "core/sensitive/CardNetwork.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/EmailFinder.h"
#include "core/sensitive/KnownKeyPrefixes.h"
#include "core/sensitive/PasswordFinder.h"
#include "core/sensitive/RecoveryPhrase.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/sensitive/TokenFinder.h"
#include "core/sensitive/TriggerScan.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vanto::testing {

inline std::vector<Regex::Match> plainSearch(const Regex& pattern, std::string_view subject) {
    std::vector<Regex::Match> found;
    for (Regex::Scan scan(pattern, subject); auto match = scan.next();) found.push_back(*match);
    return found;
}

template <typename Scan>
std::vector<Regex::Match> collected(Scan scan, std::string_view subject) {
    std::vector<Regex::Match> found;
    scan(subject, [&found](const Regex::Match& match) {
        found.push_back(match);
        return match.range().upper;
    });
    return found;
}

inline std::string describe(const std::vector<Regex::Match>& matches) {
    std::ostringstream out;
    for (const Regex::Match& match : matches) {
        out << "[";
        for (int i = 0; i < 6; ++i)
            if (auto group = match.group(i)) out << " " << i << ":" << group->lower << "-" << group->upper;
        out << " ]";
    }
    return out.str();
}

// The card rule read the plain way: every number looks at the characters around it afresh.
inline std::vector<ByteRange> plainCards(std::string_view text, const std::vector<ByteRange>& windows) {
    static const Regex number(R"(\d(?:[ -]?\d){11,18})");
    static const Regex cardWord(R"((?i)\b(?:card|cc|visa|mastercard|amex|debit|credit)\b)");
    const std::vector<std::size_t> bounds = Graphemes::boundaries(text);
    // The characters before `offset`, nearest first; one that `offset` cuts ends at `offset`.
    auto charactersBefore = [&](std::size_t offset) {
        std::vector<std::string_view> characters;
        for (std::size_t i = 0; i + 1 < bounds.size() && bounds[i] < offset; ++i)
            characters.push_back(text.substr(bounds[i], std::min(bounds[i + 1], offset) - bounds[i]));
        std::reverse(characters.begin(), characters.end());
        return characters;
    };
    auto firstOf = [](std::string_view character) {
        std::size_t at = 0;
        return Utf8::next(character, at);
    };
    // An expiry, a code, or both after a gap (blanks, a field mark, a hyphen between blanks, a line break) and the
    // word that may name the field, standing alone; a code of four digits only after an Amex number. A code without
    // its word stands after blanks alone, or after an expiry.
    auto beforeExpiryOrCode = [&](ByteRange range, const std::string& digits) {
        const std::string gap = R"((?:[ \t]*[,;|][ \t]*|[ \t]+-[ \t]+|[ \t]*\r?\n[ \t]*|[ \t]+))";
        const std::string expiryWord = R"((?i:exp(?:iration|ires|iry)?)[.:]?[ \t]*)";
        const std::string codeWord = R"((?i:cvv2?|cvc2?|cid|csc|code|sec(?:urity)?[ \t]+code)[.:]?[ \t]*)";
        const std::string expiry = R"((?:0[1-9]|1[0-2])(?:[/-](?:[0-9]{4}|[0-9]{2})|[0-9]{2})(?![0-9]))";
        const auto pattern = [&](const std::string& code) {
            return "(?:" + gap + "(?:" + expiryWord + ")?" + expiry + "(?:" + gap + "(?:" + codeWord + ")?" + code +
                   ")?|[ \t]+" + code + "|" + gap + codeWord + code + ")" + R"((?![A-Za-z0-9/]|[ -][0-9]))";
        };
        static const Regex three(pattern(R"([0-9]{3}(?![0-9]))"), Regex::anchored);
        static const Regex four(pattern(R"([0-9]{3,4}(?![0-9]))"), Regex::anchored);
        const bool amex = digits.size() == 15 && (digits.starts_with("34") || digits.starts_with("37"));
        return (amex ? four : three).find(text, range.upper).has_value();
    };
    auto copiedLikeACard = [&](ByteRange range, const std::string& digits) {
        const std::vector<std::string_view> before = charactersBefore(range.lower);
        if (std::all_of(before.begin(), before.end(), [](auto c) { return Text::isWhitespaceCharacter(c); }) &&
            (range.upper == text.size() || !std::isalpha(static_cast<unsigned char>(text[range.upper]))))
            return true;
        std::size_t lineCount = 0;
        while (lineCount < before.size() && lineCount < 2000 && !Text::isNewlineCharacter(before[lineCount]))
            ++lineCount;
        std::size_t tokenCount = 0;
        while (tokenCount < lineCount && !Text::isWhitespaceCharacter(before[tokenCount]) &&
               before[tokenCount] != "\"" && before[tokenCount] != "'")
            ++tokenCount;
        auto startOf = [&](std::size_t count) {
            return count == 0 ? range.lower : static_cast<std::size_t>(before[count - 1].data() - text.data());
        };
        const std::size_t words = startOf(std::min<std::size_t>(lineCount, 40));
        if (cardWord.matches(text.substr(words, range.lower - words))) return true;
        const std::size_t token = startOf(tokenCount);
        if (text.substr(token, range.lower - token).find("://") != std::string_view::npos) return false;
        std::vector<std::size_t> groups;
        std::size_t length = 0;
        for (std::size_t i = range.lower; i < range.upper;) {
            if (text[i] == ' ' || text[i] == '-') {
                if (length > 0) groups.push_back(length);
                length = 0;
                ++i;
            } else {
                Utf8::next(text, i);
                ++length;
            }
        }
        if (length > 0) groups.push_back(length);
        using Groups = std::vector<std::size_t>;
        return groups == Groups{4, 4, 4, 4} || groups == Groups{4, 6, 5} || groups == Groups{4, 6, 4} ||
               beforeExpiryOrCode(range, digits);
    };
    auto isCard = [&](ByteRange range, bool expiryOrCodeAfter) {
        const std::string digits = SensitiveDataDetector::digits(text.substr(range.lower, range.size()));
        std::size_t at = 0;
        const char32_t first = Utf8::next(digits, at);
        bool repeated = true;
        while (at < digits.size())
            if (Utf8::next(digits, at) != first) repeated = false;
        if (!SensitiveDataDetector::cardNetwork(digits) || repeated || !SensitiveDataDetector::passesLuhn(digits))
            return false;
        const std::vector<std::string_view> before = charactersBefore(range.lower);
        if (!before.empty() && CharacterScan::isNumber(firstOf(before.front()))) return false;
        if (auto after = CharacterScan::after(text, range.upper); after && CharacterScan::isNumber(*after))
            return false;
        if (expiryOrCodeAfter && !beforeExpiryOrCode(range, digits)) return false;
        return copiedLikeACard(range, digits);
    };
    std::vector<ByteRange> found;
    for (ByteRange window : windows) {
        for (const Regex::Match& match : plainSearch(number, text.substr(window.lower, window.size()))) {
            const ByteRange range{window.lower + match.range().lower, window.lower + match.range().upper};
            // The whole run, unless one of the readings that end at its last three separators, longest first,
            // is a card before an expiry or a code.
            std::optional<ByteRange> card = isCard(range, false) ? std::optional(range) : std::nullopt;
            ByteRange reading = range;
            for (int tries = 0; tries < 3; ++tries) {
                const std::string_view inside = text.substr(reading.lower + 1, reading.size() - 1);
                const std::size_t separator = inside.find_last_of(" -");
                if (separator == std::string_view::npos) break;
                reading.upper = reading.lower + 1 + separator;
                if (isCard(reading, true)) {
                    card = reading;
                    break;
                }
            }
            if (card) found.push_back(*card);
        }
    }
    return found;
}

// The recovery phrases' candidate regions read the plain way: one byte, number or letter run at a time.
inline std::vector<ByteRange> plainCandidateRegions(std::string_view text) {
    auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    std::vector<ByteRange> regions;
    int words = 0;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    auto closeRun = [&] {
        if (words >= 12) regions.push_back({runStart, runEnd});
        words = 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byte(i);
        if (letter(c)) {
            std::size_t end = i;
            while (end < text.size() && letter(byte(end))) ++end;
            if (end - i >= 3 && end - i <= 8) {
                if (words++ == 0) runStart = i;
                runEnd = end;
            } else {
                closeRun();
            }
            i = end;
        } else if (digit(c)) {
            while (i < text.size() && digit(byte(i))) ++i;
            if (i < text.size() && (byte(i) == ')' || byte(i) == '.')) ++i;
        } else if (c == ' ' || c == ',' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (c == 0xC2 && i + 1 < text.size() && byte(i + 1) == 0xA0) {
            i += 2;
        } else {
            closeRun();
            ++i;
        }
    }
    closeRun();
    return SensitiveDataDetector::stringRanges(std::move(regions), text);
}

// A description of the first shortcut that finds something else than the plain way in `text` (valid UTF-8), or
// none when all agree.
inline std::optional<std::string> shortcutDifference(std::string_view text) {
    using Search = std::function<std::vector<Regex::Match>(std::string_view)>;
    struct Shortcut {
        const char* name;
        const Regex& plain;
        Search shortcut;
    };
    static const Regex keys(SensitiveDataDetector::keyAssignments().plain());
    static const Regex emails(SensitiveDataDetector::emailPattern);
    static const Regex jwts(SensitiveDataDetector::jwtPattern);
    static const Regex webhooks(SensitiveDataDetector::webhookPattern);
    static const Regex tokens(RecoveryPhrase::tokenPattern);
    static const Regex privateKeys(SensitiveDataDetector::privateKeyPattern, Regex::dotAll | Regex::longScans);
    const Shortcut shortcuts[] = {
        {"key assignments", keys,
         [](std::string_view s) {
             return collected(
                 [](auto subject, auto visit) { SensitiveDataDetector::keyAssignments().scan(subject, visit); }, s);
         }},
        {"e-mail addresses", emails,
         [](std::string_view s) { return collected(SensitiveDataDetector::emailMatches, s); }},
        {"web tokens", jwts, [](std::string_view s) { return collected(SensitiveDataDetector::jwtMatches, s); }},
        {"webhooks", webhooks, [](std::string_view s) { return collected(SensitiveDataDetector::webhookMatches, s); }},
        {"phrase tokens", tokens,
         [](std::string_view s) {
             std::vector<Regex::Match> found;
             RecoveryPhrase::tokens(s, [&found](ByteRange token) { found.push_back({token}); });
             return found;
         }},
        {"private keys", privateKeys,
         [](std::string_view s) {
             std::vector<Regex::Match> found;
             for (const SensitiveMatch& block : SensitiveDataDetector::privateKeys(s)) found.push_back({block.range});
             return found;
         }},
    };
    for (const Shortcut& shortcut : shortcuts) {
        const std::vector<Regex::Match> fast = shortcut.shortcut(text);
        const std::vector<Regex::Match> plain = plainSearch(shortcut.plain, text);
        if (fast != plain)
            return std::string(shortcut.name) + ": shortcut" + describe(fast) + " plain" + describe(plain);
    }
    // The one pass for keywords and known keys against a search for each keyword and the prefix table's own walk.
    const SensitiveDataDetector::Triggers triggers = SensitiveDataDetector::triggers(text);
    for (std::size_t group = 0; group < SensitiveDataDetector::keywordGroupCount; ++group) {
        const auto keywordGroup = static_cast<SensitiveDataDetector::KeywordGroup>(group);
        if (triggers.windowsOf(keywordGroup) !=
            SensitiveDataDetector::regions(text, SensitiveDataDetector::keywords(keywordGroup)))
            return "keyword windows of group " + std::to_string(group) + " differ";
    }
    if (triggers.knownKeys != KnownKeyPrefixes::matches(text)) return std::string("known keys differ");
    if (RecoveryPhrase::candidateRegions(text) != plainCandidateRegions(text))
        return std::string("phrase regions differ");
    for (const std::vector<ByteRange>& windows :
         {std::vector<ByteRange>{{0, text.size()}}, SensitiveDataDetector::cardRegions(text)}) {
        std::vector<ByteRange> fast;
        for (const SensitiveMatch& card : SensitiveDataDetector::cards(text, windows)) fast.push_back(card.range);
        if (fast != plainCards(text, windows)) return std::string("cards differ");
    }
    return std::nullopt;
}

}  // namespace vanto::testing
