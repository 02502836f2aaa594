#include "core/sensitive/PasswordFinder.h"

#include "core/sensitive/AssignmentPattern.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/CodeShape.h"
#include "core/sensitive/Regex.h"
#include "core/sensitive/SecretValue.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace vanto::SensitiveDataDetector {

namespace {

constexpr std::array<std::string_view, 7> passwordKeywords = {"password", "passwd", "passphrase", "passcode",
                                                              "pwd",      "pass",   "pin"};

bool isAsciiWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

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
        if (value.size() >= 4 && value.size() <= 8 && value.find_first_not_of("0123456789") == std::string_view::npos)
            return true;  // ASCII digits, one character each
        const std::size_t length = value.size() < 4 ? 0 : Graphemes::count(value);
        return length >= 4 && length <= 8 && isAllNumbers(value);
    }
    if (lower == "pass") return isQuoted || (Graphemes::count(value) >= 4 && hasNonLetter(value));
    if (lower == "pwd")
        return !(Text::startsWith(value, "/") || Text::startsWith(value, "~") || Text::startsWith(value, "."));
    return true;
}

// A value written between delimiters (quotes, tags, a command's option) is judged as a quoted one.
bool isDelimitedSecret(std::string_view text, ByteRange value, std::string_view keyword) {
    return !value.isEmpty() && passesKeywordRule(keyword, text.substr(value.lower, value.size()), true) &&
           isSecretValue(text, value, keyword, true);
}

// Where runs of text without white space end. A long run may hold many values (a query string of thousands of
// parameters), which are read in text order: each stretch of it is read once, not once per value.
class RunEnds {
public:
    explicit RunEnds(std::string_view text) : m_text(text) {}

    // The first white space at or after `at`, or the end of the text.
    std::size_t from(std::size_t at) {
        if (at >= m_start && at <= m_end) return m_end;
        std::size_t end = at;
        while (end < m_text.size()) {
            if (end == m_start) {  // the run read last goes on from here
                end = m_end;
                break;
            }
            std::size_t next = end;
            if (isPatternSpace(Utf8::next(m_text, next))) break;
            end = next;
        }
        m_start = at;
        m_end = end;
        return end;
    }

private:
    std::string_view m_text;
    // No white space lies between these two (none read yet while m_start is npos).
    std::size_t m_start = std::string_view::npos;
    std::size_t m_end = 0;
};

// Where a value that ends a quoted string may stop: what follows the closing quote in code and data.
bool endsQuotedValue(char32_t c) {
    return isPatternSpace(c) || c == U',' || c == U';' || c == U')' || c == U']' || c == U'}' || c == U'>' || c == U'&';
}

// A closing quote with more text glued to it was a quote inside the value ("Tr0ub"3xY): the value runs on to the
// next white space, so that no part of it is left readable.
std::size_t quotedValueEnd(std::string_view text, std::size_t closingQuote, RunEnds& runs) {
    const std::optional<char32_t> next = CharacterScan::after(text, closingQuote + 1);
    if (!next || endsQuotedValue(*next)) return closingQuote;
    return runs.from(closingQuote + 1);
}

// Whether the key ending at `keywordStart` is a parameter of a query string: "?" or "&" before its name, which may
// hold more than the keyword ("?db_password=…").
bool isQueryParameter(std::string_view text, std::size_t keywordStart) {
    constexpr std::size_t longestName = 64;
    for (std::size_t at = keywordStart; at > 0 && keywordStart - at < longestName; --at) {
        const char c = text[at - 1];
        if (c == '?' || c == '&') return true;
        if (!isAsciiWordByte(c) && c != '-' && c != '.' && c != '[' && c != ']') return false;
    }
    return false;
}

// In a query string ("?user=ada&password=…&next=/"), a value ends where the next parameter begins: an "&"
// followed by a name and "=". Any other "&" belongs to the value. The value holds no white space.
std::size_t nextParameter(std::string_view text, ByteRange value) {
    for (std::size_t at = value.lower; at < value.upper;) {
        const void* hit = std::memchr(text.data() + at, '&', value.upper - at);
        if (!hit) break;
        const std::size_t ampersand = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::size_t end = ampersand + 1;
        while (end < value.upper && text[end] != '&' && text[end] != '=' && text[end] != '#') ++end;
        if (end < value.upper && text[end] == '=' && end > ampersand + 1) return ampersand;
        at = std::max(end, ampersand + 1);
    }
    return value.upper;
}

// The value as read without a type annotation: what follows the keyword (and the quote closing a quoted key), its
// first ":" or "=" and the blanks after it, up to the next white space. None when a quote opens it.
std::optional<ByteRange> valueWithoutAnnotation(std::string_view text, std::size_t keywordEnd, RunEnds& runs) {
    std::size_t at = keywordEnd;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    while (at < text.size() && isBlank(text[at])) ++at;
    if (at >= text.size() || (text[at] != ':' && text[at] != '=')) return std::nullopt;
    ++at;
    while (at < text.size() && isBlank(text[at])) ++at;
    if (at >= text.size() || text[at] == '"' || text[at] == '\'') return std::nullopt;
    const std::size_t end = runs.from(at);
    return end > at ? std::optional(ByteRange{at, end}) : std::nullopt;
}

// A declaration in code ("const password = userInput;"): a keyword of declarations before the key's name.
bool isDeclared(std::string_view text, std::size_t keywordStart) {
    constexpr std::size_t reach = 64;
    static constexpr std::array<std::string_view, 9> declarations = {"let",      "const",  "var",    "val", "final",
                                                                     "readonly", "String", "string", "auto"};
    std::size_t at = keywordStart;
    while (at > 0 && keywordStart - at < reach && (isAsciiWordByte(text[at - 1]) || text[at - 1] == '$')) --at;
    const std::size_t nameStart = at;
    while (at > 0 && nameStart - at < reach && isBlank(text[at - 1])) --at;
    if (at == nameStart) return false;
    const std::size_t wordEnd = at;
    while (at > 0 && wordEnd - at < reach && isAsciiWordByte(text[at - 1])) --at;
    if (at > 0 && !isBlank(text[at - 1]) && text[at - 1] != '\n' && text[at - 1] != '(' && text[at - 1] != '{')
        return false;
    const std::string_view word = text.substr(at, wordEnd - at);
    return std::find(declarations.begin(), declarations.end(), word) != declarations.end();
}

// Code around an unquoted value: a declaration whose value is a name or a call.
bool readsAsCodeAround(std::string_view text, std::size_t keywordStart, ByteRange value) {
    std::string_view statement = text.substr(value.lower, value.size());
    while (!statement.empty() && (statement.back() == ';' || statement.back() == ',' || statement.back() == ')'))
        statement.remove_suffix(1);
    if (statement.empty() || !isDeclared(text, keywordStart)) return false;
    const std::optional<std::size_t> call = CodeShape::callEnd(statement, 0, statement.size());
    return !CodeShape::referenceParts(statement).empty() || (call && *call == statement.size());
}

void keywordPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    std::string_view subject = text.substr(window.lower, window.size());
    // A window may hold a million values (a link with a million parameters). Room for as many as it can hold is
    // made at once, each needing a ":" or "=" and six bytes, so that the list is not moved to fresh memory as it
    // grows.
    const auto marks = static_cast<std::size_t>(
        std::count_if(subject.begin(), subject.end(), [](char c) { return c == ':' || c == '='; }));
    found.reserve(found.size() + std::min(marks, subject.size() / 6));
    RunEnds runs(text);
    passwordAssignments().scan(subject, [&](const Regex::Match& match) -> std::size_t {
        const bool isQuoted = !match.group(4);
        ByteRange value = match.group(match.group(2) ? 2 : match.group(3) ? 3 : 4)->shifted(window.lower);
        const std::size_t keywordStart = window.lower + match.group(1)->lower;
        // The search goes on after what was read with this match: a bare value runs to the next white space, or in
        // a query string to the next parameter, which is then searched in turn.
        std::size_t readTo = window.lower + match.range().upper;
        const bool inQuery = !isQuoted && isQueryParameter(text, keywordStart);
        if (!isQuoted) {
            value.upper = runs.from(value.lower);
            if (inQuery) value.upper = nextParameter(text, value);
            readTo = value.upper;
        }
        const auto resume = [&] { return std::max(readTo, window.lower + match.range().upper) - window.lower; };
        const std::optional<char32_t> previous = CharacterScan::before(text, keywordStart);
        // A keyword glued to a letter or digit is the tail of another word; after a full stop it is a member
        // access, which counts only with a quoted value.
        if (previous) {
            if (CharacterScan::isLetter(*previous) || CharacterScan::isNumber(*previous)) return resume();
            if (*previous == U'.' && !isQuoted) return resume();
        }
        if (isQuoted) {
            value.upper = quotedValueEnd(text, value.upper, runs);
            readTo = std::max(readTo, value.upper);
        }
        std::string_view keyword = match.text(subject, 1);
        // The keyword's own rule first: it is the cheapest, and a pin's rule rejects most values at once.
        const auto isSecret = [&](ByteRange range, bool quoted) {
            return !range.isEmpty() && passesKeywordRule(keyword, text.substr(range.lower, range.size()), quoted) &&
                   isSecretValue(text, range, keyword, quoted) &&
                   (quoted || !readsAsCodeAround(text, keywordStart, range));
        };
        // "name: Type = value" reads as a typed declaration, but "Tr0ub:3xY" or "Tr0ub=3xY" after the colon is one
        // password with a separator inside: when the text read without the annotation holds a secret, both go.
        std::optional<ByteRange> unannotated = valueWithoutAnnotation(text, window.lower + match.group(1)->upper, runs);
        if (unannotated && unannotated->lower < value.lower) {
            if (inQuery) unannotated->upper = std::min(unannotated->upper, value.upper);
            readTo = std::max(readTo, unannotated->upper);
            if (isSecret(*unannotated, false)) {
                found.push_back({SensitiveKind::password,
                                 {unannotated->lower, std::max(unannotated->upper, value.upper)},
                                 eightBullets});
                return resume();
            }
        }
        if (isSecret(value, isQuoted)) found.push_back({SensitiveKind::password, value, eightBullets});
        return resume();
    });
}

// The password keyword that ends an element's name, unless a letter or digit is glued to its front.
std::optional<std::string_view> keywordEnding(std::string_view name) {
    for (std::string_view keyword : passwordKeywords) {
        if (name.size() < keyword.size()) continue;
        const std::string_view tail = name.substr(name.size() - keyword.size());
        if (Text::asciiLowercased(tail) != keyword) continue;
        const std::size_t before = name.size() - keyword.size();
        if (before == 0 || !std::isalnum(static_cast<unsigned char>(name[before - 1]))) return tail;
    }
    return std::nullopt;
}

// An element named after a password ("<password>Tr0ub4dor</password>", "<db_pass>…</db_pass>"): its text.
void taggedPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    const std::string_view subject = text.substr(window.lower, window.size());
    const auto isNameByte = [](char c) { return isAsciiWordByte(c) || c == '-' || c == '.' || c == ':'; };
    for (std::size_t at = subject.find('<'); at != std::string_view::npos; at = subject.find('<', at)) {
        const std::size_t nameStart = at + 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < subject.size() && isNameByte(subject[nameEnd])) ++nameEnd;
        at = nameEnd;
        const std::string_view name = subject.substr(nameStart, nameEnd - nameStart);
        const std::optional<std::string_view> keyword = keywordEnding(name);
        if (!keyword) continue;
        // Attributes up to the end of the opening tag, which must not close itself.
        std::size_t close = nameEnd;
        while (close < subject.size() && subject[close] != '>' && subject[close] != '<' && subject[close] != '\n')
            ++close;
        at = close;
        if (close >= subject.size() || subject[close] != '>' || subject[close - 1] == '/') continue;
        const std::size_t contentEnd = subject.find('<', close + 1);
        if (contentEnd == std::string_view::npos) break;
        at = contentEnd;
        if (subject.substr(contentEnd, 2) != "</" || subject.substr(contentEnd + 2, name.size()) != name ||
            subject.substr(contentEnd + 2 + name.size(), 1) != ">")
            continue;
        const std::string_view content = Text::trimmed(subject.substr(close + 1, contentEnd - close - 1));
        if (content.empty() || content.find_first_of("\n\r") != std::string_view::npos) continue;
        const std::size_t start = window.lower + static_cast<std::size_t>(content.data() - subject.data());
        const ByteRange value{start, start + content.size()};
        if (isDelimitedSecret(text, value, *keyword)) found.push_back({SensitiveKind::password, value, eightBullets});
    }
}

// The token that ends at `end` on its line (after blanks), or none when it is longer than a name could be.
std::optional<ByteRange> tokenBefore(std::string_view text, std::size_t end) {
    constexpr std::size_t reach = 256;
    std::size_t at = end;
    while (at > 0 && end - at < reach && isBlank(text[at - 1])) --at;
    const std::size_t tokenEnd = at;
    while (at > 0 && tokenEnd - at < reach && !isBlank(text[at - 1]) && text[at - 1] != '\n' && text[at - 1] != '\r')
        --at;
    if (at == tokenEnd || (at > 0 && !isBlank(text[at - 1]) && text[at - 1] != '\n' && text[at - 1] != '\r'))
        return std::nullopt;
    return ByteRange{at, tokenEnd};
}

bool isNetrcWord(std::string_view word) {
    return word == "machine" || word == "login" || word == "account" || word == "default";
}

// Whether "password" at `at` is a token of a .netrc file: after "login <name>" (or "machine", "account") on its
// line, or first on its line below a line that starts with one of those words.
bool isNetrcPassword(std::string_view text, std::size_t at) {
    if (const std::optional<ByteRange> value = tokenBefore(text, at)) {
        const std::optional<ByteRange> word = tokenBefore(text, value->lower);
        return word && isNetrcWord(text.substr(word->lower, word->size()));
    }
    std::size_t lineStart = at;
    while (lineStart > 0 && isBlank(text[lineStart - 1])) --lineStart;
    if (lineStart == 0 || text[lineStart - 1] != '\n') return false;
    // The line above that holds more than white space.
    std::size_t above = lineStart - 1;
    while (above > 0 && (text[above - 1] == '\n' || text[above - 1] == '\r' || isBlank(text[above - 1]))) --above;
    const void* feed = memrchr(text.data(), '\n', above);
    std::size_t first = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1 : 0;
    while (first < above && isBlank(text[first])) ++first;
    std::size_t wordEnd = first;
    while (wordEnd < above && !isBlank(text[wordEnd])) ++wordEnd;
    return isNetrcWord(text.substr(first, wordEnd - first));
}

// ".netrc" entries: "machine example.com login ada password Tr0ub4dor", on one line or several.
void netrcPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static constexpr std::string_view word = "password";
    RunEnds runs(text);
    std::size_t from = window.lower;
    while (true) {
        const std::size_t at = text.substr(0, window.upper).find(word, from);
        if (at == std::string_view::npos) return;
        from = at + word.size();
        std::size_t valueStart = from;
        while (valueStart < window.upper && isBlank(text[valueStart])) ++valueStart;
        const bool standsAlone = (at == 0 || isBlank(text[at - 1]) || text[at - 1] == '\n') && valueStart > from &&
                                 valueStart < window.upper &&
                                 !std::isspace(static_cast<unsigned char>(text[valueStart]));
        if (!standsAlone || !isNetrcPassword(text, at)) continue;
        const ByteRange value{valueStart, std::min(runs.from(valueStart), window.upper)};
        from = value.upper;
        if (isDelimitedSecret(text, value, word)) found.push_back({SensitiveKind::password, value, eightBullets});
    }
}

// The password glued to the "-p" option of the MySQL and MariaDB command-line tools ("mysql -u root -pTr0ub4dor",
// "mysqldump -p'Tr0ub 4dor'"); "-p" alone asks for it.
void commandLinePasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    bool inCommand = false;
    std::size_t at = window.lower;
    while (at < window.upper) {
        if (text[at] == '\n' || text[at] == '\r' || text[at] == ';' || text[at] == '|' || text[at] == '&')
            inCommand = false;
        if (isBlank(text[at]) || text[at] == '\n' || text[at] == '\r' || text[at] == ';' || text[at] == '|' ||
            text[at] == '&') {
            ++at;
            continue;
        }
        std::size_t end = at;
        const bool quotedOption =
            text.substr(at, 2) == "-p" && at + 2 < window.upper && (text[at + 2] == '\'' || text[at + 2] == '"');
        if (inCommand && quotedOption) {
            const std::size_t close = text.substr(0, window.upper).find(text[at + 2], at + 3);
            if (close != std::string_view::npos &&
                text.substr(at + 3, close - at - 3).find('\n') == std::string_view::npos) {
                const ByteRange value{at + 3, close};
                if (isDelimitedSecret(text, value, "password"))
                    found.push_back({SensitiveKind::password, value, eightBullets});
                at = close + 1;
                continue;
            }
        }
        while (end < window.upper && !isBlank(text[end]) && text[end] != '\n' && text[end] != '\r' &&
               text[end] != ';' && text[end] != '|' && text[end] != '&')
            ++end;
        const std::string_view token = text.substr(at, end - at);
        const std::size_t slash = token.rfind('/');
        const std::string_view program = slash == std::string_view::npos ? token : token.substr(slash + 1);
        if (Text::startsWith(program, "mysql") || Text::startsWith(program, "mariadb")) {
            inCommand = true;
        } else if (inCommand && token.size() > 2 && Text::startsWith(token, "-p")) {
            const ByteRange value{at + 2, end};
            if (isDelimitedSecret(text, value, "password"))
                found.push_back({SensitiveKind::password, value, eightBullets});
        }
        at = end;
    }
}

void urlPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex authority(R"(:\/\/[^\/\s:@]+:([^\/\s@]+)@)");
    std::string_view subject = text.substr(window.lower, window.size());
    for (Regex::Scan scan(authority, subject); auto match = scan.next();) {
        if (isPlaceholder(match->text(subject, 1), "password")) continue;
        found.push_back({SensitiveKind::password, match->group(1)->shifted(window.lower), eightBullets});
    }
}

}  // namespace

const AssignmentPattern& passwordAssignments() {
    // LONG S matches "s" caselessly: it may end "pass" (its last byte is 0xBF). A bare value is matched by its
    // first character only; the finder reads it on to the next white space.
    static const AssignmentPattern pattern({.pattern = "(password|passwd|passphrase|passcode|pwd|pass|pin)",
                                            .leads = "pa pw pi",
                                            .finalBytes = "dDeEsSnN\xBF",
                                            .longest = 3 * 10},
                                           AssignmentPattern::Blanks::spaceOrTab,
                                           R"re([ \t]*[:=][ \t]*(?:"([^"\n]*)"|'([^'\n]*)'|(\S)))re");
    return pattern;
}

std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window) {
    std::vector<SensitiveMatch> found;
    keywordPasswords(text, window, found);
    taggedPasswords(text, window, found);
    netrcPasswords(text, window, found);
    commandLinePasswords(text, window, found);
    urlPasswords(text, window, found);
    return found;
}

}  // namespace vanto::SensitiveDataDetector
