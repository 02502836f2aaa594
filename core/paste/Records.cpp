#include "core/paste/Records.h"

#include "core/model/UriSyntax.h"
#include "core/paste/Characters.h"
#include "core/text/Graphemes.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vanto::Records {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "drwxr-xr-x", "-rw-r--r--." as `ls -l` prints them, with a mark for an access list or a security context.
bool isPermissionMask(std::string_view word) {
    if (word.size() == 11 && std::string_view("+.@").find(word[10]) != std::string_view::npos) word.remove_suffix(1);
    if (word.size() != 10 || std::string_view("-dlcbpsD").find(word[0]) == std::string_view::npos) return false;
    static constexpr std::string_view allowed[] = {"-r", "-w", "-xsS", "-r", "-w", "-xsS", "-r", "-w", "-xtT"};
    for (std::size_t i = 1; i < word.size(); ++i)
        if (allowed[i - 1].find(word[i]) == std::string_view::npos) return false;
    return true;
}

// "https://…", "sftp://…": a scheme, then "://".
bool startsWithScheme(std::string_view word) {
    const std::size_t end = word.find("://");
    return end != std::string_view::npos && UriSyntax::isScheme(word.substr(0, end));
}

bool isPath(std::string_view word) {
    return word.starts_with('/') || word.starts_with("~/");
}

// Seven hexadecimal digits or more, all of one case: a commit, a checksum, an object id.
bool isHash(std::string_view word) {
    if (word.size() < 7) return false;
    const bool lower = word.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    return lower || word.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// What records of one kind share in their first word.
struct FirstWord {
    enum class Kind { none, word, number, pattern, permissionMask, address, path, hash };
    Kind kind = Kind::none;
    // The word itself for a plain word; for a pattern, "a" for each run of letters, "9" for each run of numbers and
    // every other character as it is ("[09:00:01]" gives "[9:9:9]").
    std::string text{};

    // Prose lines share a first word, a path or a pattern without numbers ("it's", "don't") by chance now and then.
    std::size_t shortestRun() const {
        const bool byChance =
            kind == Kind::word || kind == Kind::path || (kind == Kind::pattern && text.find('9') == std::string::npos);
        return byChance ? 3 : 2;
    }
    friend bool operator==(const FirstWord&, const FirstWord&) = default;
};

FirstWord firstWord(std::string_view content) {
    const std::string_view word = content.substr(0, content.find_first_of(" \t"));
    if (word.empty()) return {};
    if (isPermissionMask(word)) return {FirstWord::Kind::permissionMask};
    if (startsWithScheme(word)) return {FirstWord::Kind::address};
    if (isPath(word)) return {FirstWord::Kind::path};
    if (isHash(word)) return {FirstWord::Kind::hash};
    // Record numbers and dates differ from line to line, and so do their forms ("9.", "10.", "2026-12-16").
    if (Characters::isNumber(word.substr(0, Graphemes::nextBoundary(word, 0)))) return {FirstWord::Kind::number};
    std::string pattern;
    bool lettersOnly = true;
    Graphemes::forEach(word, [&](std::string_view character) {
        const bool letter = Characters::isLetter(character);
        const bool number = !letter && Characters::isNumber(character);
        lettersOnly = lettersOnly && letter;
        if (!letter && !number)
            pattern += character;
        else if (const char shape = letter ? 'a' : '9'; pattern.empty() || pattern.back() != shape)
            pattern += shape;
        return true;
    });
    if (lettersOnly) return {FirstWord::Kind::word, std::string(word)};
    return {FirstWord::Kind::pattern, std::move(pattern)};
}

bool startsField(char c) {
    return isAsciiLetter(c) || isDigit(c) || c == '"' || c == '\'' || static_cast<unsigned char>(c) >= 0x80;
}

// The delimiter of a line's fields, or 0.
char fieldDelimiter(std::string_view content) {
    if (content.find('\t') != std::string_view::npos) return '\t';
    // "||" is an operator in the text, no column.
    for (std::size_t at = content.find('|'); at != std::string_view::npos; at = content.find('|', at + 2))
        if (at + 1 == content.size() || content[at + 1] != '|') return '|';
    for (const char delimiter : {';', ','}) {
        for (std::size_t at = content.find(delimiter); at != std::string_view::npos;
             at = content.find(delimiter, at + 1)) {
            if (at + 1 == content.size() || !startsField(content[at + 1])) continue;
            if (at > 0 && isDigit(content[at - 1]) && isDigit(content[at + 1])) continue;
            return delimiter;
        }
    }
    return 0;
}

// Marks the lines of every run of equal values at least `shortestRun(value)` long. A value is an indentation and
// what a rule saw in the line, nothing (its default) included, which makes no records.
template <typename Value, typename ShortestRun>
void markRuns(const std::vector<Value>& values, ShortestRun shortestRun, std::vector<bool>& records) {
    std::size_t start = 0;
    while (start < values.size()) {
        std::size_t end = start + 1;
        while (end < values.size() && values[end] == values[start]) ++end;
        if (values[start].second != typename Value::second_type{} && end - start >= shortestRun(values[start]))
            std::fill(records.begin() + static_cast<std::ptrdiff_t>(start),
                      records.begin() + static_cast<std::ptrdiff_t>(end), true);
        start = end;
    }
}

}  // namespace

std::vector<bool> lines(const std::vector<Line>& lines) {
    // Each rule's value, beside the indentation: runs are made of lines with both equal.
    std::vector<std::pair<std::size_t, FirstWord>> words;
    std::vector<std::pair<std::size_t, char>> delimiters;
    // 1 for a line without a space, 0 for any other (a blank line included).
    std::vector<std::pair<std::size_t, char>> spaceless;
    for (const Line& line : lines) {
        words.emplace_back(line.indentation, firstWord(line.content));
        delimiters.emplace_back(line.indentation, fieldDelimiter(line.content));
        spaceless.emplace_back(line.indentation,
                               !line.content.empty() && line.content.find(' ') == std::string_view::npos);
    }
    std::vector<bool> records(lines.size(), false);
    markRuns(
        words, [](const auto& word) { return word.second.shortestRun(); }, records);
    const auto twoLines = [](const auto&) { return std::size_t{2}; };
    markRuns(delimiters, twoLines, records);
    markRuns(spaceless, twoLines, records);
    return records;
}

}  // namespace vanto::Records
