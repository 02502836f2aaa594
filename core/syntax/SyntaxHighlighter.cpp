#include "core/syntax/SyntaxHighlighter.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vanto::SyntaxHighlighter {

namespace {

// A language's keywords by their first byte: a word is compared only with the few of its first byte and length.
class Words {
public:
    Words() = default;
    Words(std::initializer_list<std::string_view> words) {
        for (std::string_view word : words) m_byFirstByte[static_cast<unsigned char>(word[0])].push_back(word);
    }

    bool contains(std::string_view word) const {
        if (word.empty()) return false;
        for (std::string_view keyword : m_byFirstByte[static_cast<unsigned char>(word[0])])
            if (keyword.size() == word.size() && keyword == word) return true;
        return false;
    }

private:
    std::array<std::vector<std::string_view>, 256> m_byFirstByte;
};

const Words& keywords(Language language) {
    static const Words swift = {"func",   "let",    "var",       "if",         "else",        "guard",  "return",
                                "struct", "class",  "enum",      "case",       "switch",      "for",    "in",
                                "while",  "import", "private",   "public",     "internal",    "static", "self",
                                "Self",   "init",   "nil",       "true",       "false",       "async",  "await",
                                "throws", "try",    "extension", "protocol",   "some",        "any",    "where",
                                "defer",  "do",     "catch",     "@MainActor", "@Observable", "#if",    "#endif"};
    static const Words javascript = {
        "const",  "let",       "var",     "function", "return", "if",        "else",    "for",   "while", "import",
        "export", "from",      "default", "class",    "new",    "this",      "async",   "await", "try",   "catch",
        "null",   "undefined", "true",    "false",    "type",   "interface", "extends", "of",    "in",    "typeof"};
    static const Words python = {"def",   "class",  "return", "if",    "elif",  "else", "for",    "while",
                                 "in",    "import", "from",   "as",    "with",  "try",  "except", "finally",
                                 "raise", "lambda", "None",   "True",  "False", "self", "and",    "or",
                                 "not",   "pass",   "yield",  "async", "await"};
    static const Words go = {"func",  "package", "import", "return", "if",        "else", "for",  "range",
                             "var",   "const",   "type",   "struct", "interface", "map",  "chan", "go",
                             "defer", "nil",     "true",   "false",  "switch",    "case"};
    static const Words rust = {"fn",     "let",   "mut",  "pub",   "struct", "enum", "impl",  "trait", "use",  "mod",
                               "return", "if",    "else", "match", "for",    "in",   "while", "loop",  "self", "Self",
                               "true",   "false", "Some", "None",  "Ok",     "Err",  "async", "await"};
    static const Words ruby = {"def",  "end",    "class",   "module",        "if",   "elsif",
                               "else", "unless", "do",      "return",        "self", "nil",
                               "true", "false",  "require", "attr_accessor", "puts", "yield"};
    static const Words shell = {"if",       "then",   "else", "fi", "for",  "do",  "done", "while", "case", "esac",
                                "function", "export", "echo", "cd", "sudo", "git", "npm",  "brew",  "curl", "set"};
    static const Words json = {"true", "false", "null"};
    // "!" never starts a word, so this entry never matches and CSS text gets no keywords; kept as the table has it.
    static const Words css = {"!important"};
    static const Words sql = {"select", "from",   "where",  "insert", "into",  "values", "update",
                              "set",    "delete", "join",   "left",   "right", "inner",  "on",
                              "group",  "by",     "order",  "limit",  "and",   "or",     "not",
                              "null",   "as",     "create", "table",  "with",  "having", "distinct"};
    static const Words none;
    switch (language) {
        case Language::swift:
            return swift;
        case Language::javascript:
            return javascript;
        case Language::python:
            return python;
        case Language::go:
            return go;
        case Language::rust:
            return rust;
        case Language::ruby:
            return ruby;
        case Language::shell:
            return shell;
        case Language::json:
            return json;
        case Language::css:
            return css;
        case Language::sql:
            return sql;
        case Language::html:
        case Language::generic:
            return none;
    }
    return none;
}

std::string_view lineCommentMarker(Language language) {
    switch (language) {
        case Language::python:
        case Language::ruby:
        case Language::shell:
            return "#";
        case Language::sql:
            return "--";
        case Language::json:
        case Language::css:
        case Language::html:
            return {};
        case Language::swift:
        case Language::javascript:
        case Language::go:
        case Language::rust:
        case Language::generic:
            return "//";
    }
    return {};
}

bool hasBlockComments(Language language) {
    switch (language) {
        case Language::swift:
        case Language::javascript:
        case Language::go:
        case Language::rust:
        case Language::json:
        case Language::css:
        case Language::generic:
            return true;
        case Language::python:
        case Language::ruby:
        case Language::shell:
        case Language::html:
        case Language::sql:
            return false;
    }
    return false;
}

// Classes of the one-byte (ASCII) characters, looked up instead of tested.
enum : std::uint8_t { letterClass = 1, numberClass = 2, upperClass = 4, hexClass = 8 };

constexpr std::array<std::uint8_t, 128> asciiClasses = [] {
    std::array<std::uint8_t, 128> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = letterClass | (c <= 'f' ? hexClass : 0);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = letterClass | upperClass | (c <= 'F' ? hexClass : 0);
    for (int c = '0'; c <= '9'; ++c) table[c] = numberClass | hexClass;
    return table;
}();

bool hasAsciiClass(std::string_view c, std::uint8_t classes) {
    return static_cast<unsigned char>(c[0]) < 0x80 && (asciiClasses[static_cast<unsigned char>(c[0])] & classes);
}

// Character classes are those of a character's first code point; one-byte characters are ASCII.
char32_t firstCodePoint(std::string_view character) {
    std::size_t offset = 0;
    return Utf8::next(character, offset);
}

bool isLetter(std::string_view c) {
    if (c.size() == 1) return hasAsciiClass(c, letterClass);
    return u_hasBinaryProperty(static_cast<UChar32>(firstCodePoint(c)), UCHAR_ALPHABETIC);
}

bool isNumber(std::string_view c) {
    if (c.size() == 1) return hasAsciiClass(c, numberClass);
    return u_getIntPropertyValue(static_cast<UChar32>(firstCodePoint(c)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isUppercase(std::string_view c) {
    if (c.size() == 1) return hasAsciiClass(c, upperClass);
    return u_hasBinaryProperty(static_cast<UChar32>(firstCodePoint(c)), UCHAR_UPPERCASE);
}

bool isHexDigit(std::string_view c) {
    if (c.size() == 1) return hasAsciiClass(c, hexClass);
    return u_hasBinaryProperty(static_cast<UChar32>(firstCodePoint(c)), UCHAR_HEX_DIGIT);
}

// Whether the character is exactly the ASCII character `ascii` (a quote with a combining mark is not a quote).
bool is(std::string_view c, char ascii) {
    return c.size() == 1 && c[0] == ascii;
}

bool isWordCharacter(std::string_view c) {
    if (c.size() == 1) return hasAsciiClass(c, letterClass | numberClass) || c[0] == '_';
    return isLetter(c) || isNumber(c);
}

// A lone line feed, or the one of a CR LF pair (one character).
bool isLineFeed(std::string_view c) {
    return is(c, '\n') || c == "\r\n";
}

// Walks one text character by character.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text), m_cursor(text) {}

    std::size_t size() const { return m_text.size(); }
    // Whether the character at `at` is the one byte there: an ASCII byte followed by another (other than CR LF) or
    // by the end. The grapheme rules are asked only around bytes of 0x80 and above.
    bool isOneByte(std::size_t at) const {
        const auto c = static_cast<unsigned char>(m_text[at]);
        if (at + 1 == size()) return c < 0x80;
        const auto following = static_cast<unsigned char>(m_text[at + 1]);
        return (c | following) < 0x80 && !(c == '\r' && following == '\n');
    }
    // The end of the character that starts at `at`.
    std::size_t next(std::size_t at) {
        if (at < size() && isOneByte(at)) return at + 1;
        return m_cursor.next(at);
    }
    unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(m_text[at]); }
    std::string_view text(std::size_t start, std::size_t end) const { return m_text.substr(start, end - start); }
    std::string_view character(std::size_t at) { return text(at, next(at)); }

    // Whether the characters from `at` on begin with the ASCII `prefix`, its last character whole.
    bool startsWith(std::size_t at, std::string_view prefix) {
        return at < size() && m_text[at] == prefix[0] && m_text.compare(at, prefix.size(), prefix) == 0 &&
               next(at + prefix.size() - 1) == at + prefix.size();
    }

    // The start of the first whole-character occurrence of the ASCII `needle` at or after the character
    // start `from`; none when there is no such occurrence.
    std::size_t find(std::string_view needle, std::size_t from) {
        for (std::size_t at = from; at < size(); at = next(at))
            if (startsWith(at, needle)) return at;
        return std::string_view::npos;
    }

    // The start of the line feed at or after `from`, else the end of the text.
    std::size_t lineFeed(std::size_t from) const {
        const std::size_t found = m_text.find('\n', from);
        if (found == std::string_view::npos) return size();
        // A carriage return before it starts the character.
        return found > from && m_text[found - 1] == '\r' ? found - 1 : found;
    }

    // The end of the string whose opening quote starts at `open`: after its closing quote, before a line feed
    // (except for backtick strings, which span lines), or the end of the text. A backslash escapes the next
    // character. Only a character that starts with a quote, a backslash or a line feed (or is CR LF) can end the
    // string or escape, so the walk jumps from one such byte to the next and looks at the character holding it.
    std::size_t stringEnd(std::size_t open, char quote) {
        std::size_t at = next(open);
        while (at < size()) {
            std::size_t found = at;
            while (found < size() && m_text[found] != quote && m_text[found] != '\\' && m_text[found] != '\n') ++found;
            if (found == size()) return size();
            const std::size_t start = characterStart(at, found);
            const std::size_t end = next(start);
            const std::string_view c = text(start, end);
            if (is(c, '\\')) {
                at = next(end);
            } else if (is(c, quote)) {
                return end;
            } else if (isLineFeed(c) && quote != '`') {
                return start;
            } else {
                at = end;
            }
        }
        return size();
    }

private:
    // The start of the character that holds the ASCII byte at `found`, at or after the character start `from`.
    // An ASCII byte starts its character unless it is the LF of CR LF or follows a prepended mark (the one kind
    // of character that joins what follows it); only then are the rules asked.
    std::size_t characterStart(std::size_t from, std::size_t found) {
        if (found == from) return found;
        const auto before = static_cast<unsigned char>(m_text[found - 1]);
        if (before < 0x80) return before == '\r' && m_text[found] == '\n' ? found - 1 : found;
        std::size_t previous = found;
        const char32_t c = Utf8::previous(m_text, previous);
        if (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_PREPEND) return found;
        return m_cursor.previous(found + 1);
    }

    std::string_view m_text;
    Graphemes::Cursor m_cursor;
};

bool isKeyword(const Words& words, std::string_view word, bool foldsCase) {
    if (!foldsCase) return words.contains(word);
    return words.contains(Text::lowercased(word));
}

// The end of the run of characters that `belongs` accepts from `from` on, and how many characters it holds.
// One-byte characters are judged by `oneByte` (the same answer for ASCII, without making a character first).
template <typename OneByte, typename Belongs>
std::size_t runEnd(Scanner& scan, std::size_t from, std::size_t& length, OneByte oneByte, Belongs belongs) {
    std::size_t end = from;
    while (end < scan.size()) {
        if (scan.isOneByte(end)) {
            if (!oneByte(scan.byte(end))) break;
            ++end;
        } else {
            const std::string_view c = scan.character(end);
            if (!belongs(c)) break;
            end += c.size();
        }
        ++length;
    }
    return end;
}

bool isWordByte(unsigned char c) {
    return (asciiClasses[c] & (letterClass | numberClass)) || c == '_';
}

std::vector<Token> codeTokens(std::string_view text, Language language) {
    const Words& words = keywords(language);
    const std::string_view marker = lineCommentMarker(language);
    const bool blockComments = hasBlockComments(language);
    const bool backtickStrings = language != Language::shell;
    const bool foldsCase = language == Language::sql;
    const bool hasTypes = language != Language::shell && language != Language::sql && language != Language::css;
    // One-byte characters that start nothing and are no word characters (blanks, most punctuation): skipped at once.
    std::array<bool, 128> plain{};
    for (unsigned char c = 0; c < 128; ++c)
        plain[c] = !(asciiClasses[c] & (letterClass | numberClass)) && c != '_' && c != '@' && c != '#' && c != '"' &&
                   c != '\'' && c != '`' && !(blockComments && c == '/') && !(!marker.empty() && c == marker[0]);

    Scanner scan(text);
    std::vector<Token> out;
    // Whether the character before `at` is a letter, a number or "_". Only a character skipped on its own can
    // leave it set: every token and word ends on a character that is none of these, or is followed by one that
    // is no number (a line feed, or whatever ended the word or number).
    bool afterWordCharacter = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (scan.isOneByte(at) && plain[scan.byte(at)]) {
            afterWordCharacter = false;
            ++at;
            continue;
        }
        if (!marker.empty() && scan.startsWith(at, marker)) {
            const std::size_t end = scan.lineFeed(at);
            out.push_back({at, end, TokenKind::comment});
            at = end;
            afterWordCharacter = false;
            continue;
        }
        if (blockComments && scan.startsWith(at, "/*")) {
            const std::size_t close = scan.find("*/", at + 2);
            const std::size_t end = close == std::string_view::npos ? text.size() : close + 2;
            out.push_back({at, end, TokenKind::comment});
            at = end;
            afterWordCharacter = false;
            continue;
        }
        const std::size_t characterEnd = scan.next(at);
        const std::string_view c = scan.text(at, characterEnd);
        if (is(c, '"') || is(c, '\'') || (is(c, '`') && backtickStrings)) {
            const std::size_t end = scan.stringEnd(at, c[0]);
            out.push_back({at, end, TokenKind::string});
            at = end;
            afterWordCharacter = false;
            continue;
        }
        if (isNumber(c)) {
            if (afterWordCharacter) {  // skipped on its own
                at = characterEnd;
                continue;
            }
            std::size_t length = 0;
            const std::size_t end = runEnd(
                scan, characterEnd, length,
                [](unsigned char b) {
                    return (asciiClasses[b] & (numberClass | hexClass)) || b == '.' || b == '_' || b == 'x';
                },
                [](std::string_view n) {
                    return isNumber(n) || is(n, '.') || is(n, '_') || is(n, 'x') || isHexDigit(n);
                });
            out.push_back({at, end, TokenKind::number});
            at = end;
            continue;
        }
        if (isLetter(c) || is(c, '_') || is(c, '@') || is(c, '#')) {
            std::size_t length = 1;
            const std::size_t end = runEnd(scan, characterEnd, length, isWordByte, isWordCharacter);
            const std::string_view word = scan.text(at, end);
            if (isKeyword(words, word, foldsCase)) {
                out.push_back({at, end, TokenKind::keyword});
            } else if (hasTypes && length >= 2 && isUppercase(c)) {
                out.push_back({at, end, TokenKind::type});
            }
            at = end;
            afterWordCharacter = false;
            continue;
        }
        afterWordCharacter = isWordCharacter(c);
        at = characterEnd;
    }
    return out;
}

std::vector<Token> markupTokens(std::string_view text) {
    Scanner scan(text);
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (scan.startsWith(at, "<!--")) {
            const std::size_t close = scan.find("-->", at);
            const std::size_t end = close == std::string_view::npos ? text.size() : close + 3;
            out.push_back({at, end, TokenKind::comment});
            at = end;
            continue;
        }
        const std::size_t characterEnd = scan.next(at);
        const std::string_view c = scan.text(at, characterEnd);
        if (is(c, '<')) {
            // The tag's "<", an optional "/" and its name; attributes and ">" stay plain.
            std::size_t end = characterEnd;
            if (end < text.size() && is(scan.character(end), '/')) end = scan.next(end);
            for (std::string_view n; end < text.size(); end += n.size()) {
                n = scan.character(end);
                if (!isWordCharacter(n) && !is(n, ':')) break;
            }
            out.push_back({at, end, TokenKind::keyword});
            at = end;
        } else if (is(c, '"')) {
            const std::size_t end = scan.stringEnd(at, '"');
            out.push_back({at, end, TokenKind::string});
            at = end;
        } else {
            at = characterEnd;
        }
    }
    return out;
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> needles) {
    for (std::string_view needle : needles)
        if (text.find(needle) != std::string_view::npos) return true;
    return false;
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view prefix : prefixes)
        if (text.starts_with(prefix)) return true;
    return false;
}

}  // namespace

std::vector<Token> tokens(std::string_view text, std::optional<Language> language) {
    if (text.size() > maximumLength) return {};
    const Language chosen = language ? *language : guess(text);
    if (chosen == Language::html) return markupTokens(text);
    return codeTokens(text, chosen);
}

Language guess(std::string_view text) {
    // The first 2,000 characters, stepped with the scanner (the grapheme rules only around bytes of 0x80 and up).
    Scanner scan(text);
    std::size_t headEnd = 0;
    for (int characters = 0; characters < 2000 && headEnd < text.size(); ++characters) headEnd = scan.next(headEnd);
    const std::string_view head = text.substr(0, headEnd);
    const std::string_view trimmed = Text::trimmed(head);
    const std::string lower = Text::lowercased(trimmed);
    auto has = [&](std::string_view needle) { return head.find(needle) != std::string_view::npos; };

    if (startsWithAny(trimmed, {"{", "["}) && trimmed.find("\":") != std::string_view::npos) return Language::json;
    if (trimmed.starts_with("<") && trimmed.find('>') != std::string_view::npos) return Language::html;
    if (startsWithAny(trimmed, {"#!", "$ "}) ||
        startsWithAny(lower, {"git ", "npm ", "brew ", "cd ", "ls", "sudo ", "export ", "curl ", "echo ", "yarn ",
                              "pnpm ", "swift build"}))
        return Language::shell;
    if (startsWithAny(lower, {"select ", "insert ", "update ", "create table", "with "})) return Language::sql;
    if ((has("func ") && containsAny(head, {"let ", "var ", "->"})) || has("import SwiftUI") || has("guard "))
        return Language::swift;
    if (has("fn ") && containsAny(head, {"let mut", "->", "impl "})) return Language::rust;
    if (has("func ") && containsAny(head, {"package ", ":= "})) return Language::go;
    if ((has("def ") && has(":") && !has("end\n")) || (has("import ") && has("self"))) return Language::python;
    if (has("def ") && has("end")) return Language::ruby;
    if (containsAny(head, {"const ", "function ", "=> ", "console.", "export "})) return Language::javascript;
    if (has("{") && has(":") && has(";") && !has("(")) return Language::css;
    return Language::generic;
}

}  // namespace vanto::SyntaxHighlighter
