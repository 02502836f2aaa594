#include "core/sensitive/SecretValue.h"

#include "core/sensitive/ByteScan.h"
#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/CodeShape.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vanto::SensitiveDataDetector {

namespace {

constexpr std::array<std::string_view, 11> placeholderWords = {"changeme", "change_me", "example", "placeholder",
                                                               "redacted", "hidden",    "secret",  "password",
                                                               "todo",     "tbd",       "test"};

constexpr std::array<std::string_view, 25> typeNames = {
    "str",   "string", "int",      "integer",   "bool",     "boolean", "float",     "double", "number",
    "bytes", "char",   "any",      "none",      "null",     "nil",     "undefined", "true",   "false",
    "void",  "object", "optional", "secretstr", "required", "text",    "nullptr"};

// Words that join an operand to what follows in code.
constexpr std::string_view wordOperators[] = {"if", "or", "and", "else"};

// How far past an unquoted value the text is read for the rest of a call or template that the value opens.
constexpr std::size_t lookAhead = 256;

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

// Whether the value, lowered, equals the lower-case ASCII word. Lowering can shorten a character at most to a
// third of its bytes (KELVIN SIGN to "k"): only then are the cases of characters beyond ASCII looked up.
bool equalsLowered(std::string_view value, std::string_view word) {
    if (value.size() > 3 * word.size()) return false;
    if (value.size() == word.size() &&
        std::equal(value.begin(), value.end(), word.begin(), [](char a, char b) { return lowered(a) == b; }))
        return true;
    return !isAscii(value) && Text::lowercased(value) == word;
}

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& words, std::string_view value) {
    return std::any_of(words.begin(), words.end(),
                       [value](std::string_view word) { return equalsLowered(value, word); });
}

bool equalsCaseless(std::string_view value, std::string_view name) {
    if (isAscii(name)) return equalsLowered(value, Text::asciiLowercased(name));
    return value.size() <= 3 * name.size() && Text::lowercased(value) == Text::lowercased(name);
}

bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDroppedAtEnd(char c) {
    return c == ')' || c == ',' || c == ':' || c == ';' || c == ']' || c == '}' || c == '`';
}

std::string_view withoutTrailingPunctuation(std::string_view value) {
    while (!value.empty() && isDroppedAtEnd(value.back())) value.remove_suffix(1);
    return value;
}

// An unquoted value that runs into the quote closing the literal it stands in ("--password=%s\" % pw",
// f'… password {self.password}'): the value without that quote, which opens nowhere inside it.
std::string_view withoutClosingQuote(std::string_view value) {
    if (!value.empty() && (value.back() == '"' || value.back() == '\'') && value.find(value.back()) == value.size() - 1)
        value.remove_suffix(1);
    return value;
}

// Where the quoted part of a prefixed string literal ("b''", "r'…'", "f\"…\"") lies, when the value is one.
std::optional<ByteRange> prefixedLiteral(std::string_view text, ByteRange value) {
    const std::string_view captured = text.substr(value.lower, value.size());
    std::size_t prefix = 0;
    while (prefix < 2 && prefix < captured.size() &&
           std::string_view("bBrRuUfF").find(captured[prefix]) != std::string_view::npos)
        ++prefix;
    if (prefix == 0 || captured.size() < prefix + 2) return std::nullopt;
    const char quote = captured[prefix];
    if ((quote != '"' && quote != '\'') || captured.back() != quote ||
        captured.find(quote, prefix + 1) != captured.size() - 1)
        return std::nullopt;
    return ByteRange{value.lower + prefix + 1, value.upper - 1};
}

bool isUpperName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool isIdentifier(std::string_view name) {
    return !name.empty() && !(name[0] >= '0' && name[0] <= '9') && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool isOneCharacterRepeated(std::string_view value) {
    // ASCII without a carriage return: every character is one byte.
    if (std::all_of(value.begin(), value.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; }))
        return !value.empty() && value.find_first_not_of(value[0]) == std::string_view::npos;
    std::string_view first;
    bool same = true;
    Graphemes::forEach(value, [&](std::string_view character) {
        if (first.empty()) first = character;
        same = character == first;
        return same;
    });
    return !first.empty() && same;
}

bool isLettersOnly(std::string_view value) {
    bool letters = true;
    Graphemes::forEach(value, [&](std::string_view character) {
        std::size_t offset = 0;
        letters = CharacterScan::isLetter(Utf8::next(character, offset));
        return letters;
    });
    return letters;
}

// A value in one pair of brackets, without them: "[REDACTED]" holds a stock word as much as "REDACTED" does.
std::string_view withoutEnclosingBrackets(std::string_view value) {
    if (value.size() < 2) return value;
    const std::string_view pairs[] = {"[]", "()", "<>", "{}"};
    for (std::string_view pair : pairs)
        if (value.front() == pair[0] && value.back() == pair[1]) return value.substr(1, value.size() - 2);
    return value;
}

// "{{ name }}" and "{% tag %}" anywhere; "${NAME}", "{name}" and "%s" as the whole value; "%(name)s" anywhere.
bool isTemplate(std::string_view value) {
    for (const auto& [open, close] : {std::pair{"{{", "}}"}, std::pair{"{%", "%}"}}) {
        const std::size_t at = value.find(open);
        if (at != std::string_view::npos && value.find(close, at + 2) != std::string_view::npos) return true;
    }
    if (value == "%s") return true;
    if (value.size() > 3 && Text::startsWith(value, "${") && value.back() == '}') {
        const std::string_view inside = value.substr(2, value.size() - 3);
        const std::string_view name = inside.substr(0, inside.find_first_of(":-=?+"));
        if (inside.find('}') == std::string_view::npos && isIdentifier(name)) return true;
    }
    // "{name}", "{self.password}", "{password!r}", "{secret:>12}": a replacement field of a format string.
    if (value.size() > 2 && value.front() == '{' && value.back() == '}') {
        const std::string_view inside = value.substr(1, value.size() - 2);
        const std::string_view name = inside.substr(0, inside.find_first_of("!:"));
        if (inside.find_first_of("{}") == std::string_view::npos && !CodeShape::referenceParts(name).empty())
            return true;
    }
    // The first ")" after an opening lies at or after the one found for the opening before it: it is looked for
    // again only once passed, so a value of "%(" repeated is read once, not once per opening.
    std::size_t close = 0;
    for (std::size_t at = value.find("%("); at != std::string_view::npos; at = value.find("%(", at + 2)) {
        if (close < at + 2) close = value.find(')', at + 2);
        if (close == std::string_view::npos) return false;
        if (close + 1 < value.size() && value[close + 1] == 's' && isIdentifier(value.substr(at + 2, close - at - 2)))
            return true;
    }
    return false;
}

// "<your-password>", "<PASSWORD>", "<db password>": words of letters in angle brackets.
bool isAngleHint(std::string_view value) {
    if (value.size() < 3 || value.front() != '<' || value.back() != '>') return false;
    const std::string_view inside = value.substr(1, value.size() - 2);
    bool afterLetter = false;
    for (char c : inside) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (!afterLetter || (c != '-' && c != '_' && c != ' '))) return false;
        afterLetter = letter;
    }
    return afterLetter;
}

// "$DB_PASSWORD", "%DB_PASSWORD%", "$1", and a variable named after a secret ("$password", "$this->password").
bool isVariable(std::string_view value) {
    if (value.size() > 1 && value[0] == '$' && isUpperName(value.substr(1))) return true;
    if (value.size() > 2 && value.front() == '%' && value.back() == '%' &&
        isUpperName(value.substr(1, value.size() - 2)))
        return true;
    return value.size() > 1 && value[0] == '$' && CodeShape::isReferenceToASecret(value);
}

bool isRelativePath(std::string_view value) {
    std::string_view rest;
    for (std::string_view start : {"./", "../", "~/"})
        if (Text::startsWith(value, start)) rest = value.substr(start.size());
    if (rest.empty()) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-' || c == '/' || c == '@' || c == '+';
    });
}

// A number written as code writes it in hexadecimal: "0x2", "0xFF00".
bool isHexLiteral(std::string_view value) {
    return value.size() > 2 && value.size() <= 18 && Text::startsWith(value, "0x") &&
           value.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string_view::npos;
}

// Where the look past a value ends: `lookAhead` bytes after it. The shapes read there end at a line break.
std::size_t lookAheadLimit(std::string_view text, std::size_t valueEnd) {
    return std::min(text.size(), valueEnd + lookAhead);
}

// A template the value opens and its line closes: "{{ password }}", "${ PASSWORD }" with blanks inside.
bool opensTemplate(std::string_view text, ByteRange value) {
    std::string_view captured = text.substr(value.lower, value.size());
    for (const auto& [open, close] : {std::pair{"{{", "}}"}, std::pair{"{%", "%}"}, std::pair{"${", "}"}}) {
        if (!Text::startsWith(captured, open)) continue;
        const std::string_view reach = text.substr(0, lookAheadLimit(text, value.upper));
        const std::size_t end = reach.find(close, value.lower + 2);
        return end != std::string_view::npos &&
               reach.substr(value.lower, end - value.lower).find('\n') == std::string_view::npos;
    }
    return false;
}

// What follows the value on its line, blanks and tabs skipped: empty, a comment (or the next parameter of a query
// string), or anything else.
enum class RestOfLine { empty, comment, words };

RestOfLine restOfLine(std::string_view text, std::size_t offset) {
    offset = ByteScan::blankRunEnd(text, offset);
    if (offset >= text.size()) return RestOfLine::empty;
    std::size_t next = offset;
    if (Text::isNewline(Utf8::next(text, next))) return RestOfLine::empty;
    std::string_view rest = text.substr(offset);
    const bool isComment = Text::startsWith(rest, "#") || Text::startsWith(rest, "//") || Text::startsWith(rest, "&");
    return isComment ? RestOfLine::comment : RestOfLine::words;
}

// A reference that an operator follows on its line: "process.env.PGPASSWORD || ''", "env.DB_PASSWORD! ?? ''",
// "self.password if …". A name alone is an operand only before a symbol: "Tr0ub4dor and my pin" is a sentence.
bool isOperand(std::string_view text, ByteRange value, std::string_view judged) {
    if (!judged.empty() && judged.back() == '!') judged.remove_suffix(1);  // a non-null assertion
    const std::size_t parts = CodeShape::referenceParts(judged).size();
    if (parts == 0) return false;
    const std::size_t at = ByteScan::blankRunEnd(text, value.upper);
    const std::string_view rest = text.substr(at, std::min<std::size_t>(text.size() - at, 5));
    for (std::string_view symbol : {"||", "&&", "??", "?", "+"})
        if (Text::startsWith(rest, symbol)) return true;
    if (parts < 2) return false;
    return std::any_of(std::begin(wordOperators), std::end(wordOperators), [rest](std::string_view word) {
        return Text::startsWith(rest, word) &&
               (rest.size() == word.size() || !std::isalnum(static_cast<unsigned char>(rest[word.size()])));
    });
}

}  // namespace

bool isSecretValue(std::string_view text, ByteRange value, std::string_view name, bool isQuoted) {
    if (!isQuoted)
        if (const std::optional<ByteRange> literal = prefixedLiteral(text, value))
            return isSecretValue(text, *literal, name, true);
    std::string_view captured = text.substr(value.lower, value.size());
    std::string_view judged = isQuoted ? captured : withoutTrailingPunctuation(withoutClosingQuote(captured));
    if (judged.empty()) return false;
    // ASCII digits alone (a pin) are no name, word, template or code: only one digit repeated stands in for one,
    // and a call's parentheses after them make them code.
    if (judged.size() == captured.size() && judged.find_first_not_of("0123456789") == std::string_view::npos) {
        const std::optional<char32_t> following = CharacterScan::after(text, value.upper);
        return !isOneCharacterRepeated(judged) && (isQuoted || (following != U'(' && following != U'['));
    }
    if (isPlaceholder(judged, name) || (judged != captured && isPlaceholder(captured, name))) return false;
    if (isQuoted) return true;
    if (opensTemplate(text, value)) return false;
    // Words of a sentence are no password; a comment after the value is allowed.
    if (isLettersOnly(judged) && restOfLine(text, value.upper) == RestOfLine::words) return false;
    // A call whose arguments run on past the value: "os.getenv("DB_PASSWORD", "")".
    const std::optional<std::size_t> call = CodeShape::callEnd(text, value.lower, lookAheadLimit(text, value.upper));
    if (call && *call >= value.lower + judged.size()) return false;
    if (isOperand(text, value, judged)) return false;
    return !looksLikeCode(captured, CharacterScan::after(text, value.upper));
}

bool isPlaceholder(std::string_view value, std::string_view name) {
    const std::string_view inner = withoutEnclosingBrackets(value);
    if (isOneOf(placeholderWords, value) || equalsCaseless(value, name)) return true;
    if (inner.size() < value.size() && (isOneOf(placeholderWords, inner) || equalsCaseless(inner, name))) return true;
    if (isOneCharacterRepeated(value)) return true;
    // A masked value: bullets, or a run of asterisks (":****").
    if (value.find("\u2022") != std::string_view::npos || value.find("***") != std::string_view::npos) return true;
    if (equalsLowered(value.substr(0, 5), "your_") || equalsLowered(value.substr(0, 5), "your-")) return true;
    if (isAngleHint(value)) return true;
    // Templates and variables all hold one of these.
    if (value.find_first_of("{%$") == std::string_view::npos) return false;
    if (isTemplate(value) || isVariable(value)) return true;
    // One inside a literal, followed by its closing quote and the statement's punctuation ("{password!r}\")").
    const std::string_view inLiteral = withoutClosingQuote(withoutTrailingPunctuation(value));
    return inLiteral.size() < value.size() && (isTemplate(inLiteral) || isVariable(inLiteral));
}

bool looksLikeCode(std::string_view value, std::optional<char32_t> following) {
    if (following == U'(' || following == U'[') return true;
    const std::string_view judged = withoutTrailingPunctuation(value);
    if (judged.empty()) return false;
    if (isRelativePath(judged) || CodeShape::isParenthesisedCode(judged) || isHexLiteral(judged)) return true;
    // A parameter's type in documentation: "password: (bool, optional)", "passphrase: (Optional) The …".
    if (judged[0] == '(' && isOneOf(typeNames, judged.substr(1))) return true;
    // Calls, type names and references all start with a name, or "$" or "@" before one.
    if (!isIdentifierStart(judged[0]) && judged[0] != '$' && judged[0] != '@') return false;
    if (const std::optional<std::size_t> call = CodeShape::callEnd(value, 0, value.size());
        call && *call >= judged.size())
        return true;
    if (CodeShape::opensMemberCall(judged)) return true;
    return isOneOf(typeNames, judged) || CodeShape::isReferenceToASecret(judged);
}

}  // namespace vanto::SensitiveDataDetector
