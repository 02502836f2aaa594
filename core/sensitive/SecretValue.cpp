#include "core/sensitive/SecretValue.h"

#include "core/sensitive/CharacterScan.h"
#include "core/sensitive/Regex.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>

namespace vanto::SensitiveDataDetector {

namespace {

constexpr std::array<std::string_view, 11> placeholderWords = {"changeme", "change_me", "example", "placeholder",
                                                               "redacted", "hidden",    "secret",  "password",
                                                               "todo",     "tbd",       "test"};

constexpr std::array<std::string_view, 24> typeNames = {
    "str",    "string", "int",  "integer", "bool",     "boolean",   "float",    "double",
    "number", "bytes",  "char", "any",     "none",     "null",      "nil",      "undefined",
    "true",   "false",  "void", "object",  "optional", "secretstr", "required", "text"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool isDroppedAtEnd(char c) {
    return c == ')' || c == ',' || c == ':' || c == ';' || c == ']' || c == '}' || c == '`';
}

bool startsLikeCode(char c) {
    return c == '=' || c == ':' || c == '?' || c == '%' || c == '{' || c == '`' || c == '(' || c == '[';
}

bool isOneCharacterRepeated(std::string_view value) {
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

// What follows the value on its line, blanks and tabs skipped: empty, a comment (or the next parameter of a query
// string), or anything else.
enum class RestOfLine { empty, comment, words };

RestOfLine restOfLine(std::string_view text, std::size_t offset) {
    while (offset < text.size() && (text[offset] == ' ' || text[offset] == '\t')) ++offset;
    if (offset >= text.size()) return RestOfLine::empty;
    std::size_t next = offset;
    if (Text::isNewline(Utf8::next(text, next))) return RestOfLine::empty;
    std::string_view rest = text.substr(offset);
    const bool isComment = Text::startsWith(rest, "#") || Text::startsWith(rest, "//") || Text::startsWith(rest, "&");
    return isComment ? RestOfLine::comment : RestOfLine::words;
}

}  // namespace

bool isSecretValue(std::string_view text, ByteRange value, std::string_view name, bool isQuoted) {
    std::string_view captured = text.substr(value.lower, value.size());
    std::string_view judged = captured;
    if (!isQuoted)
        while (!judged.empty() && isDroppedAtEnd(judged.back())) judged.remove_suffix(1);
    if (judged.empty()) return false;
    if (isPlaceholder(judged, name)) return false;
    if (isQuoted) return true;
    // Words of a sentence are no password; a comment after the value is allowed.
    if (isLettersOnly(judged) && restOfLine(text, value.upper) == RestOfLine::words) return false;
    return !looksLikeCode(judged, CharacterScan::after(text, value.upper));
}

bool isPlaceholder(std::string_view value, std::string_view name) {
    static const Regex variable(R"(\$[A-Za-z_]\w*)", Regex::whole);
    const std::string lower = Text::lowercased(value);
    if (lower == Text::lowercased(name)) return true;
    if (contains(placeholderWords, lower)) return true;
    if (isOneCharacterRepeated(value)) return true;
    if (value.find('{') != std::string_view::npos || value.find("%s") != std::string_view::npos ||
        value.find("\u2022") != std::string_view::npos)
        return true;
    if (Text::startsWith(value, "<") && Text::endsWith(value, ">")) return true;
    if (Text::startsWith(lower, "your_") || Text::startsWith(lower, "your-")) return true;
    return variable.matches(value);
}

bool looksLikeCode(std::string_view value, std::optional<char32_t> following) {
    static const Regex expression(R"([A-Za-z_][\w.]*[(\[{].*)", Regex::whole);
    static const Regex memberPath(R"([A-Za-z_]+(?:\.[A-Za-z_]+)+)", Regex::whole);
    static const Regex constantName(R"([A-Za-z]+(?:_[A-Za-z]+)+\d{0,2})", Regex::whole);
    static const Regex camelCase(R"([a-z]+(?:[A-Z][a-z0-9]*)+)", Regex::whole);
    if (following == U'(' || following == U'[') return true;
    if (!value.empty() && startsLikeCode(value.front())) return true;
    if (Text::startsWith(value, "$(")) return true;
    if (contains(typeNames, Text::lowercased(value))) return true;
    for (std::string_view path : {"/", "./", "../", "~/"})
        if (Text::startsWith(value, path)) return true;
    return expression.matches(value) || memberPath.matches(value) || constantName.matches(value) ||
           camelCase.matches(value);
}

}  // namespace vanto::SensitiveDataDetector
