#include "core/sensitive/PasswordFinder.h"

#include "core/sensitive/AssignmentPattern.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SecretValue.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace vanto::SensitiveDataDetector {

namespace {

bool isAllNumbers(std::string_view value) {
    bool numbers = true;
    Graphemes::forEach(value, [&](std::string_view character) {
        std::size_t offset = 0;
        numbers = CharacterScan::isNumber(Utf8::next(character, offset));
        return numbers;
    });
    return numbers;
}

bool hasNonLetter(std::string_view value) {
    bool found = false;
    Graphemes::forEach(value, [&](std::string_view character) {
        std::size_t offset = 0;
        found = !CharacterScan::isLetter(Utf8::next(character, offset));
        return !found;
    });
    return found;
}

// The rule that each keyword adds to the shared value test.
bool passesKeywordRule(std::string_view keyword, std::string_view value, bool isQuoted) {
    const std::string lower = Text::lowercased(keyword);
    if (lower == "pin") {
        std::size_t length = Graphemes::count(value);
        return length >= 4 && length <= 8 && isAllNumbers(value);
    }
    if (lower == "pass") return isQuoted || (Graphemes::count(value) >= 4 && hasNonLetter(value));
    if (lower == "pwd")
        return !(Text::startsWith(value, "/") || Text::startsWith(value, "~") || Text::startsWith(value, "."));
    return true;
}

// Where a value that ends a quoted string may stop: what follows the closing quote in code and data.
bool endsQuotedValue(char32_t c) {
    return isPatternSpace(c) || c == U',' || c == U';' || c == U')' || c == U']' || c == U'}' || c == U'>' || c == U'&';
}

// A closing quote with more text glued to it was a quote inside the value ("Tr0ub"3xY): the value runs on to the
// next white space, so that no part of it is left readable.
std::size_t quotedValueEnd(std::string_view text, std::size_t closingQuote) {
    const std::optional<char32_t> next = CharacterScan::after(text, closingQuote + 1);
    if (!next || endsQuotedValue(*next)) return closingQuote;
    std::size_t end = closingQuote + 1;
    while (end < text.size()) {
        std::size_t after = end;
        if (isPatternSpace(Utf8::next(text, after))) break;
        end = after;
    }
    return end;
}

// In a query string ("?user=ada&password=…&next=/"), a value ends where the next parameter begins: an "&" followed
// by a name and "=". Any other "&" belongs to the value.
std::optional<std::size_t> nextParameter(std::string_view text, ByteRange value) {
    static const Regex parameter(R"(&[^\s&=#]+=)");
    std::string_view subject = text.substr(value.lower, value.size());
    if (auto match = Regex::Scan(parameter, subject).next()) return value.lower + match->range().lower;
    return std::nullopt;
}

// The value as read without a type annotation: what follows the keyword (and the quote closing a quoted key), its
// first ":" or "=" and the blanks after it, up to the next white space. None when a quote opens it.
std::optional<ByteRange> valueWithoutAnnotation(std::string_view text, std::size_t keywordEnd) {
    std::size_t at = keywordEnd;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size() || (text[at] != ':' && text[at] != '=')) return std::nullopt;
    ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size() || text[at] == '"' || text[at] == '\'') return std::nullopt;
    std::size_t end = at;
    while (end < text.size()) {
        std::size_t next = end;
        if (isPatternSpace(Utf8::next(text, next))) break;
        end = next;
    }
    return end > at ? std::optional(ByteRange{at, end}) : std::nullopt;
}

void keywordPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    std::string_view subject = text.substr(window.lower, window.size());
    std::vector<ByteRange> laterParameters;
    passwordAssignments().scan(subject, [&](const Regex::Match& match) {
        const bool isQuoted = !match.group(4);
        ByteRange value = *match.group(match.group(2) ? 2 : match.group(3) ? 3 : 4);
        value = {window.lower + value.lower, window.lower + value.upper};
        const std::size_t keywordStart = window.lower + match.group(1)->lower;
        const std::optional<char32_t> previous = CharacterScan::before(text, keywordStart);
        // A keyword glued to a letter or digit is the tail of another word; after a full stop it is a member
        // access, which counts only with a quoted value.
        if (previous) {
            if (CharacterScan::isLetter(*previous) || CharacterScan::isNumber(*previous)) return;
            if (*previous == U'.' && !isQuoted) return;
        }
        if (isQuoted) {
            value.upper = quotedValueEnd(text, value.upper);
        } else if (previous == U'?' || previous == U'&') {
            if (const std::optional<std::size_t> next = nextParameter(text, value)) {
                laterParameters.push_back({*next, value.upper});
                value.upper = *next;
            }
        }
        std::string_view keyword = match.text(subject, 1);
        const auto isSecret = [&](ByteRange range, bool quoted) {
            return !range.isEmpty() && isSecretValue(text, range, keyword, quoted) &&
                   passesKeywordRule(keyword, text.substr(range.lower, range.size()), quoted);
        };
        // "name: Type = value" reads as a typed declaration, but "Tr0ub:3xY" or "Tr0ub=3xY" after the colon is one
        // password with a separator inside: when the text read without the annotation holds a secret, both go.
        const std::optional<ByteRange> unannotated = valueWithoutAnnotation(text, window.lower + match.group(1)->upper);
        if (unannotated && unannotated->lower < value.lower && isSecret(*unannotated, false)) {
            found.push_back({SensitiveKind::password,
                             {unannotated->lower, std::max(unannotated->upper, value.upper)},
                             eightBullets});
            return;
        }
        if (isSecret(value, isQuoted)) found.push_back({SensitiveKind::password, value, eightBullets});
    });
    // The parameters after a cut value were passed over with it.
    for (ByteRange rest : laterParameters) keywordPasswords(text, rest, found);
}

void urlPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex authority(R"(:\/\/[^\/\s:@]+:([^\/\s@]+)@)");
    std::string_view subject = text.substr(window.lower, window.size());
    for (Regex::Scan scan(authority, subject); auto match = scan.next();) {
        if (isPlaceholder(match->text(subject, 1), "password")) continue;
        ByteRange password = *match->group(1);
        found.push_back(
            {SensitiveKind::password, {window.lower + password.lower, window.lower + password.upper}, eightBullets});
    }
}

}  // namespace

const AssignmentPattern& passwordAssignments() {
    // LONG S matches "s" caselessly: it may end "pass" (its last byte is 0xBF).
    static const AssignmentPattern pattern({.pattern = "(password|passwd|passphrase|passcode|pwd|pass|pin)",
                                            .leads = "pa pw pi",
                                            .finalBytes = "dDeEsSnN\xBF",
                                            .longest = 3 * 10},
                                           AssignmentPattern::Blanks::spaceOrTab,
                                           R"re([ \t]*[:=][ \t]*(?:"([^"\n]*)"|'([^'\n]*)'|(\S+)))re");
    return pattern;
}

std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window) {
    std::vector<SensitiveMatch> found;
    keywordPasswords(text, window, found);
    urlPasswords(text, window, found);
    return found;
}

}  // namespace vanto::SensitiveDataDetector
