#include "core/sensitive/PasswordFinder.h"

#include "core/sensitive/AssignmentPattern.h"
#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/CodeShape.h"
#include "core/sensitive/CommandLinePasswords.h"
#include "core/sensitive/NextStop.h"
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

using ByteScan::isBlank;

constexpr std::array<std::string_view, 7> passwordKeywords = {"password", "passwd", "passphrase", "passcode",
                                                              "pwd",      "pass",   "pin"};

bool isAsciiWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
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

// Counted only as far as needed: a value may run on for megabytes.
bool hasFourCharacters(std::string_view value) {
    std::size_t count = 0;
    Graphemes::forEach(value, [&count](std::string_view) { return ++count < 4; });
    return count >= 4;
}

// The rule that each keyword adds to the shared value test.
bool passesKeywordRule(std::string_view keyword, std::string_view value, bool isQuoted) {
    const std::string lower = Text::lowercased(keyword);
    if (lower == "pin") {
        if (value.size() >= 4 && value.size() <= 8 && value.find_first_not_of("0123456789") == std::string_view::npos)
            return true;  // ASCII digits, one character each
        // A character takes at most a few bytes (and a digit far fewer): a longer value is no pin.
        if (value.size() < 4 || value.size() > 8 * 32) return false;
        const std::size_t length = Graphemes::count(value);
        return length >= 4 && length <= 8 && isAllNumbers(value);
    }
    if (lower == "pass") return isQuoted || (hasFourCharacters(value) && hasNonLetter(value));
    if (lower == "pwd")
        return !(Text::startsWith(value, "/") || Text::startsWith(value, "~") || Text::startsWith(value, "."));
    return true;
}

// A value written between delimiters (quotes, tags, a command's option) is judged as a quoted one.
bool isDelimitedSecret(std::string_view text, ByteRange value, std::string_view keyword) {
    return !value.isEmpty() && passesKeywordRule(keyword, text.substr(value.lower, value.size()), true) &&
           isSecretValue(text, value, keyword, true);
}

// Where a value that ends a quoted string may stop: what follows the closing quote in code and data.
bool endsQuotedValue(char32_t c) {
    return isPatternSpace(c) || c == U',' || c == U';' || c == U')' || c == U']' || c == U'}' || c == U'>' || c == U'&';
}

// A closing quote with more text glued to it was a quote inside the value ("Tr0ub"3xY): the value runs on to the
// next white space, so that no part of it is left readable.
std::size_t quotedValueEnd(std::string_view text, std::size_t closingQuote, NextStop& runs) {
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

// The value as read without a type annotation: what follows the key's first ":" or "=" (at `sign`, from `signAt`)
// and the blanks after it, up to the next white space. None when a quote opens it.
std::optional<ByteRange> valueWithoutAnnotation(std::string_view text, std::size_t sign, NextStop& runs) {
    if (sign >= text.size() || (text[sign] != ':' && text[sign] != '=')) return std::nullopt;
    std::size_t at = sign + 1;
    if (at < text.size() && text[sign] == '=' && text[at] == '>') ++at;  // "'password' => …"
    at = ByteScan::blankRunEnd(text, at);
    if (at >= text.size() || text[at] == '"' || text[at] == '\'') return std::nullopt;
    const std::size_t end = runs.from(at);
    return end > at ? std::optional(ByteRange{at, end}) : std::nullopt;
}

// A declaration in code ("const password = userInput;"): a keyword of declarations before the key's name.
// "readonly NAME=value" in a shell assigns a literal, and is no such declaration.
bool isDeclared(std::string_view text, std::size_t keywordStart) {
    constexpr std::size_t reach = 64;
    static constexpr std::array<std::string_view, 8> declarations = {"let",   "const",  "var",    "val",
                                                                     "final", "String", "string", "auto"};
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

// The start of the name that the keyword ends: the letters, digits and underscores glued before it.
std::size_t nameStart(std::string_view text, std::size_t keywordStart) {
    constexpr std::size_t reach = 64;
    std::size_t at = keywordStart;
    while (at > 0 && keywordStart - at < reach && isAsciiWordByte(text[at - 1])) --at;
    return at;
}

// One of several names assigned at once ("user, password = …"): names and commas from the start of its line.
bool isTupleTarget(std::string_view text, std::size_t name) {
    constexpr std::size_t reach = 128;
    std::size_t at = name;
    bool afterComma = false;
    while (name - at < reach) {
        while (at > 0 && isBlank(text[at - 1])) --at;
        if (at == 0 || text[at - 1] == '\n') return afterComma;
        if (text[at - 1] != ',') return false;
        --at;
        while (at > 0 && isBlank(text[at - 1])) --at;
        const std::size_t end = at;
        while (at > 0 && isAsciiWordByte(text[at - 1])) --at;
        if (at == end) return false;
        afterComma = true;
    }
    return false;
}

// Code around an unquoted value: a declaration whose value is a name or a call, or one name of several assigned
// at once.
bool readsAsCodeAround(std::string_view text, std::size_t keywordStart, ByteRange value, char sign) {
    if (sign == '=' && isTupleTarget(text, nameStart(text, keywordStart))) return true;
    std::string_view statement = text.substr(value.lower, value.size());
    while (!statement.empty() && (statement.back() == ';' || statement.back() == ',' || statement.back() == ')'))
        statement.remove_suffix(1);
    if (statement.empty() || !isDeclared(text, keywordStart)) return false;
    const std::optional<std::size_t> call = CodeShape::callEnd(statement, 0, statement.size());
    return !CodeShape::referenceParts(statement).empty() || (call && *call == statement.size());
}

bool isAsciiUpper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

// Whether a keyword glued to the character before it still starts a key, as code and configuration glue them:
// a long keyword after anything ("newPassword", "PGPASSWORD", "dbpassword"), a short one only where a capital
// starts a word ("dbPass", "userPin", "DBPin"; not "bypass", "compass", "spin").
// A short one in a name that starts with a capital names a type ("ModulePass", "RenderPass").
bool startsAKey(std::string_view keyword, std::optional<char32_t> previous, char nameFirst) {
    if (!previous || !(CharacterScan::isLetter(*previous) || CharacterScan::isNumber(*previous))) return true;
    if (keyword.size() > 4) return true;  // password, passwd, passphrase, passcode (a letter may take more bytes)
    if (!isAsciiUpper(static_cast<unsigned char>(keyword[0])) || isAsciiUpper(static_cast<unsigned char>(nameFirst)))
        return false;
    if (!isAsciiUpper(*previous)) return *previous < 0x80;
    return keyword[1] >= 'a' && keyword[1] <= 'z';
}

// A keyword next to "::" is part of a scope's path ("llvm::Pass::run", "Test2::Event::Pass"), not a key.
bool isInScopePath(std::string_view text, std::size_t name, std::size_t keywordEnd) {
    return (name >= 2 && text.substr(name - 2, 2) == "::") || text.substr(keywordEnd, 2) == "::";
}

// A key of a properties file ("spring.datasource.password=…"): a dotted name that starts its line, its "=" or ":"
// right after it. Code writes a member's assignment with blanks around the sign ("user.password = x").
bool isPropertiesKey(std::string_view text, std::size_t name, std::size_t keywordEnd) {
    constexpr std::size_t reach = 128;
    if (keywordEnd >= text.size() || (text[keywordEnd] != '=' && text[keywordEnd] != ':')) return false;
    std::size_t at = name;
    while (at > 0 && name - at < reach && (isAsciiWordByte(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == '-'))
        --at;
    while (at > 0 && isBlank(text[at - 1])) --at;
    return at == 0 || text[at - 1] == '\n';
}

// Where the sign after the key stands: past the keyword, the quote closing a quoted key and blanks.
std::size_t signAt(std::string_view text, std::size_t keywordEnd) {
    std::size_t at = keywordEnd;
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    return ByteScan::blankRunEnd(text, at);
}

// Whether the sign at `at` is the "=>" of a hash or array, with a blank or a quote after it: "password=>Tr0ub" is
// a value that starts with ">".
bool isArrow(std::string_view text, std::size_t at) {
    return text.substr(at, 2) == "=>" && at + 2 < text.size() &&
           (isBlank(text[at + 2]) || text[at + 2] == '"' || text[at + 2] == '\'');
}

void keywordPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    std::string_view subject = text.substr(window.lower, window.size());
    // A window may hold a million values (a link with a million parameters). Room for as many as it can hold is
    // made at once, each needing a ":" or "=" and six bytes, so that the list is not moved to fresh memory as it
    // grows.
    const auto marks = static_cast<std::size_t>(
        std::count_if(subject.begin(), subject.end(), [](char c) { return c == ':' || c == '='; }));
    found.reserve(found.size() + std::min(marks, subject.size() / 6));
    NextStop runs(text, true);
    // After a quoted key and a colon (JSON) a bare value ends where the member does.
    NextStop members(text, true, ",}]");
    passwordAssignments().scan(subject, [&](const Regex::Match& match) -> std::size_t {
        const bool isQuoted = !match.group(4);
        ByteRange value = match.group(match.group(2) ? 2 : match.group(3) ? 3 : 4)->shifted(window.lower);
        const std::size_t keywordStart = window.lower + match.group(1)->lower;
        const std::size_t keywordEnd = window.lower + match.group(1)->upper;
        std::string_view keyword = match.text(subject, 1);
        // A key that is none (the tail of another word, a member read in code) is passed over alone: a later key in
        // the same run is still looked at.
        const std::size_t name = nameStart(text, keywordStart);
        const bool isMember =
            name > 0 && text[name - 1] == '.' && !isQuoted && !isPropertiesKey(text, name, keywordEnd);
        if (!startsAKey(keyword, CharacterScan::before(text, keywordStart), text[name]) || isMember ||
            isInScopePath(text, name, keywordEnd))
            return match.range().upper;
        // The search goes on after what was read with this match: a bare value runs to the next white space, or in
        // a query string to the next parameter, which is then searched in turn.
        std::size_t readTo = window.lower + match.range().upper;
        const bool inQuery = !isQuoted && isQueryParameter(text, keywordStart);
        const std::size_t signPosition = signAt(text, keywordEnd);
        const char sign = text[signPosition];
        // A hash's or array's unquoted value after "=>" is code: a variable, a call, undef.
        if (!isQuoted && isArrow(text, signPosition)) return match.range().upper;
        if (!isQuoted) {
            const bool inMember = sign == ':' && (text[keywordEnd] == '"' || text[keywordEnd] == '\'');
            value.upper = inMember ? members.from(value.lower) : runs.from(value.lower);
            if (inQuery) value.upper = nextParameter(text, value);
            readTo = value.upper;
        }
        const auto resume = [&] { return std::max(readTo, window.lower + match.range().upper) - window.lower; };
        if (isQuoted) {
            value.upper = quotedValueEnd(text, value.upper, runs);
            readTo = std::max(readTo, value.upper);
        }
        // The keyword's own rule first: it is the cheapest, and a pin's rule rejects most values at once. A value
        // that fails it leaves the rest of its run to be searched ("pin=abc,password=…").
        const auto isSecret = [&](ByteRange range, bool quoted) {
            return !range.isEmpty() && isSecretValue(text, range, keyword, quoted) &&
                   (quoted || !readsAsCodeAround(text, keywordStart, range, sign));
        };
        const auto fitsKeyword = [&](ByteRange range, bool quoted) {
            return !range.isEmpty() && passesKeywordRule(keyword, text.substr(range.lower, range.size()), quoted);
        };
        // "name: Type = value" reads as a typed declaration, but "Tr0ub:3xY" or "Tr0ub=3xY" after the colon is one
        // password with a separator inside: when the text read without the annotation holds a secret, both go.
        std::optional<ByteRange> unannotated = valueWithoutAnnotation(text, signPosition, runs);
        if (unannotated && unannotated->lower < value.lower) {
            if (inQuery) unannotated->upper = std::min(unannotated->upper, value.upper);
            readTo = std::max(readTo, unannotated->upper);
            if (fitsKeyword(*unannotated, false) && isSecret(*unannotated, false)) {
                found.push_back({SensitiveKind::password,
                                 {unannotated->lower, std::max(unannotated->upper, value.upper)},
                                 eightBullets});
                return resume();
            }
        }
        if (!fitsKeyword(value, isQuoted)) return match.range().upper;
        if (isSecret(value, isQuoted)) found.push_back({SensitiveKind::password, value, eightBullets});
        return resume();
    });
}

// The password keyword that ends a name ("db-password", "dbPassword", "Password"), glued to what is before it as
// a key's keyword may be.
std::optional<std::string_view> keywordEnding(std::string_view name) {
    for (std::string_view keyword : passwordKeywords) {
        if (name.size() < keyword.size()) continue;
        const std::string_view tail = name.substr(name.size() - keyword.size());
        if (Text::asciiLowercased(tail) != keyword) continue;
        const std::size_t before = name.size() - keyword.size();
        if (startsAKey(
                tail,
                before == 0 ? std::nullopt : std::optional<char32_t>(static_cast<unsigned char>(name[before - 1])),
                name.front()))
            return tail;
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

// The text of a quoted attribute whose "=" is at `sign` ("key=\"Password\""), if it closes within `limit` on its line.
std::optional<ByteRange> attributeValue(std::string_view text, std::size_t sign, std::size_t limit) {
    const std::size_t open = sign + 1;
    if (open >= limit || (text[open] != '"' && text[open] != '\'')) return std::nullopt;
    for (std::size_t at = open + 1; at < limit && text[at] != '\n'; ++at)
        if (text[at] == text[open]) return ByteRange{open + 1, at};
    return std::nullopt;
}

// The value beside a key named after a password in one element: <add key="Password" value="…" />,
// <param name="db.password" value="…"/>.
void attributePasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    // How far an attribute, and the rest of its element, is read.
    constexpr std::size_t reach = 512;
    for (std::size_t sign = text.substr(0, window.upper).find('=', window.lower); sign != std::string_view::npos;
         sign = text.substr(0, window.upper).find('=', sign + 1)) {
        std::size_t nameAt = sign;
        while (nameAt > window.lower && sign - nameAt < 4 && std::isalpha(static_cast<unsigned char>(text[nameAt - 1])))
            --nameAt;
        const std::string attribute = Text::asciiLowercased(text.substr(nameAt, sign - nameAt));
        if (attribute != "key" && attribute != "name") continue;
        const std::size_t limit = std::min(window.upper, sign + reach);
        const std::optional<ByteRange> key = attributeValue(text, sign, limit);
        if (!key) continue;
        const std::optional<std::string_view> keyword = keywordEnding(text.substr(key->lower, key->size()));
        if (!keyword) continue;
        // The element's further attributes, up to its end.
        std::size_t at = key->upper + 1;
        while (at < limit && text[at] != '>' && text[at] != '<' && text[at] != '\n') {
            if (text.substr(at, 7) == " value=" || text.substr(at, 7) == "\tvalue=") {
                if (const std::optional<ByteRange> value = attributeValue(text, at + 6, limit)) {
                    if (isDelimitedSecret(text, *value, *keyword))
                        found.push_back({SensitiveKind::password, *value, eightBullets});
                    at = value->upper;
                }
                break;
            }
            ++at;
        }
        sign = std::max(sign, at);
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
    NextStop runs(text, true);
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

void urlPasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    static const Regex authority(R"(:\/\/[^\/\s:@]+:([^\/\s@]+)@)");
    std::string_view subject = text.substr(window.lower, window.size());
    for (Regex::Scan scan(authority, subject); auto match = scan.next();) {
        // A link has no key to name its password: one of the keywords there ("user:passwd@host") stands in for it.
        const std::string_view password = match->text(subject, 1);
        if (std::any_of(passwordKeywords.begin(), passwordKeywords.end(),
                        [password](std::string_view keyword) { return isPlaceholder(password, keyword); }))
            continue;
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
                                           R"re([ \t]*(?:=>|[:=])[ \t]*(?:"([^"\n]*)"|'([^'\n]*)'|(\S)))re");
    return pattern;
}

std::vector<SensitiveMatch> passwords(std::string_view text, ByteRange window) {
    std::vector<SensitiveMatch> found;
    keywordPasswords(text, window, found);
    taggedPasswords(text, window, found);
    attributePasswords(text, window, found);
    netrcPasswords(text, window, found);
    commandLinePasswords(text, window, found);
    urlPasswords(text, window, found);
    return found;
}

}  // namespace vanto::SensitiveDataDetector
