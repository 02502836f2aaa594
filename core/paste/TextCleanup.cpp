#include "core/paste/TextCleanup.h"

#include "core/model/TextLines.h"
#include "core/paste/Characters.h"
#include "core/paste/Records.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vanto::TextCleanup {

namespace {

// The text split as `lines` splits it, without copying the lines.
std::vector<std::string_view> lineViews(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        result.push_back(text.substr(start, end - start));
        if (end == text.size()) return result;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

std::string joined(const std::vector<std::string_view>& lines) {
    std::size_t size = lines.size();
    for (std::string_view line : lines) size += line.size();
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

// The first `n` characters of the text (fewer when it is shorter).
std::vector<std::string_view> firstCharacters(std::string_view text, std::size_t n) {
    std::vector<std::string_view> characters;
    Graphemes::forEach(text, [&](std::string_view character) {
        characters.push_back(character);
        return characters.size() < n;
    });
    return characters;
}

std::string_view firstCharacter(std::string_view text) {
    return text.substr(0, Graphemes::nextBoundary(text, 0));
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lines hold no CR LF, so an ASCII line has one character per byte.
std::size_t characterCount(std::string_view line) {
    return isAscii(line) ? line.size() : Graphemes::count(line);
}

bool isBlank(std::string_view line) {
    bool blank = true;
    Graphemes::forEach(line, [&](std::string_view character) {
        blank = Characters::isWhitespace(character);
        return blank;
    });
    return blank;
}

// Byte length (= character count) of the leading spaces and tabs.
std::size_t indentationLength(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
    // A space that carries a combining mark is another character, not indentation.
    if (n > 0 && n < line.size() && Graphemes::nextBoundary(line, n - 1) != n) --n;
    return n;
}

// Byte length of the leading whitespace characters.
std::size_t leadingWhitespaceLength(std::string_view line) {
    std::size_t length = 0;
    Graphemes::forEach(line, [&](std::string_view character) {
        if (!Characters::isWhitespace(character)) return false;
        length += character.size();
        return true;
    });
    return length;
}

bool isOneOf(std::string_view character, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), character) != set.end();
}

// Length of a list marker ("- ", "• ", "1. ", "12) ") at the start of a line's content.
std::optional<std::size_t> listMarkerLength(std::string_view content) {
    std::vector<std::string_view> head = firstCharacters(content, 6);
    const bool bullet = isOneOf(head[0], {"-", "*", "+", "\u2022", "\u25CF", "\u25E6", "\u25AA", "\u23FA", "\u23BF"});
    if (head.size() >= 2 && bullet && head[1] == " ") return 2;
    std::size_t digits = 0;
    while (digits < head.size() && Characters::isNumber(head[digits])) ++digits;
    if (digits >= 1 && digits <= 3 && digits + 1 < head.size() && isOneOf(head[digits], {".", ")"}) &&
        head[digits + 1] == " ")
        return digits + 2;
    return std::nullopt;
}

// Which lines lie in a paragraph (a run of non-blank lines) where some line ends like code.
std::vector<bool> linesInCodeBlocks(const std::vector<std::string_view>& lines) {
    std::vector<bool> code(lines.size(), false);
    std::size_t start = 0;
    while (start < lines.size()) {
        if (isBlank(lines[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        bool isCode = false;
        while (end < lines.size() && !isBlank(lines[end])) {
            isCode = isCode || isOneOf(Characters::last(lines[end]), {"{", "}", ";", ")"});
            ++end;
        }
        if (isCode)
            std::fill(code.begin() + static_cast<std::ptrdiff_t>(start),
                      code.begin() + static_cast<std::ptrdiff_t>(end), true);
        start = end;
    }
    return code;
}

bool isHorizontalRule(std::string_view content) {
    return content.size() > 2 && content.find_first_not_of("-*_") == std::string_view::npos;
}

// "co-" + "operate" closes up to "co-operate"; anything else is joined with a space.
std::string_view separator(std::string_view line, std::string_view content) {
    if (Characters::last(line) != "-") return " ";
    std::string_view beforeHyphen = Characters::last(line.substr(0, line.size() - 1));
    return Characters::isLetter(beforeHyphen) && Characters::isLetter(firstCharacter(content)) ? "" : " ";
}

// The line's last character, past trailing spaces and closing quotes, ends a sentence.
bool endsSentence(std::string_view line) {
    line = line.substr(0, line.find_last_not_of(" \t") + 1);
    std::string_view character = Characters::last(line);
    while (isOneOf(character, {"\"", "'", "\u201D", "\u2019", "\u00BB"})) {
        line.remove_suffix(character.size());
        character = Characters::last(line);
    }
    return isOneOf(character, {".", "!", "?", "\u2026", "\u3002", "\uFF01", "\uFF1F", "\u061F"});
}

// The line holds one sentence at most, the one it may end with.
bool holdsOneSentence(std::string_view content) {
    const std::string_view inner = content.substr(0, content.find_last_not_of(" \t"));
    return inner.find(". ") == std::string_view::npos && inner.find("! ") == std::string_view::npos &&
           inner.find("? ") == std::string_view::npos;
}

// Which lines are joined to the line before: prose lines after a line that fills the wrap width, unless they start
// a list item, a block, a rule or a record. Then none of a run of joined lines that each end a sentence, where no
// line but the first starts in lower case, is joined when it is a list of sentences rather than a paragraph wrapped
// at full stops: when each line holds one sentence, or some line broke early (the next line's first word would have
// fit before the wrap width), which a wrap at a width never does.
std::vector<bool> continuations(const std::vector<std::string_view>& input, const std::vector<std::size_t>& lengths,
                                std::size_t wrapWidth, std::size_t fillThreshold) {
    const std::vector<bool> codeLines = linesInCodeBlocks(input);
    std::vector<Records::Line> lines;
    lines.reserve(input.size());
    for (std::string_view line : input) {
        const std::size_t indentation = indentationLength(line);
        lines.push_back({indentation, line.substr(indentation)});
    }
    const std::vector<bool> records = Records::lines(lines);
    std::vector<bool> joins(input.size(), false);
    bool fenced = false;
    bool mayContinue = false;
    std::size_t expectedIndentation = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto [indentation, content] = lines[i];
        if (Characters::startsWith(content, "```") || Characters::startsWith(content, "~~~")) {
            fenced = !fenced;
            mayContinue = false;
            expectedIndentation = 0;
            continue;
        }
        if (content.empty() || fenced || codeLines[i]) {
            mayContinue = false;
            expectedIndentation = 0;
            continue;
        }
        const std::optional<std::size_t> marker = listMarkerLength(content);
        joins[i] = mayContinue && indentation == expectedIndentation && !marker && !records[i] &&
                   !isOneOf(firstCharacter(content), {"#", ">", "|"}) && !isHorizontalRule(content) &&
                   lengths[i - 1] >= fillThreshold && !isOneOf(Characters::last(input[i - 1]), {"{", "}", ";", "\\"});
        if (joins[i]) continue;
        expectedIndentation = indentation + marker.value_or(0);
        mayContinue = true;
    }

    const auto wrapsAtWidth = [&](std::size_t i) {
        const std::string_view content = lines[i].content;
        return lengths[i - 1] + 1 + characterCount(content.substr(0, content.find(' '))) > wrapWidth;
    };
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = start + 1;
        bool sentences = endsSentence(input[start]);
        bool oneEach = holdsOneSentence(lines[start].content);
        bool atWidth = true;
        for (; end < input.size() && joins[end]; ++end) {
            sentences =
                sentences && endsSentence(input[end]) && !Characters::isLowercase(firstCharacter(lines[end].content));
            oneEach = oneEach && holdsOneSentence(lines[end].content);
            atWidth = atWidth && wrapsAtWidth(end);
        }
        if (end - start >= 2 && sentences && (oneEach || !atWidth))
            std::fill(joins.begin() + static_cast<std::ptrdiff_t>(start),
                      joins.begin() + static_cast<std::ptrdiff_t>(end), false);
        start = end;
    }
    return joins;
}

// The plain form of a typographic quote, dash, ellipsis or no-break space; none for other characters (a listed
// scalar that carries a mark is another character).
std::optional<std::string_view> straightened(std::string_view character) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> table = {{
        {"\u201C", "\""}, {"\u201D", "\""},  {"\u201E", "\""}, {"\u201F", "\""}, {"\u2033", "\""},
        {"\u00AB", "\""}, {"\u00BB", "\""},  {"\u2018", "'"},  {"\u2019", "'"},  {"\u201A", "'"},
        {"\u201B", "'"},  {"\u2032", "'"},   {"\u2014", "--"}, {"\u2013", "-"},  {"\u2010", "-"},
        {"\u2011", "-"},  {"\u2026", "..."}, {"\u00A0", " "},  {"\u202F", " "},
    }};
    const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == character; });
    return entry == table.end() ? std::nullopt : std::optional(entry->second);
}

// With `dashesOnlyBeforeOptions`, an em or en dash changes only where it starts an option ("—verbose" after a
// space, or at the start): a dash between spaced words of prose is no option, and "--" there changes what a command
// prints.
std::string straightening(std::string_view text, bool dashesOnlyBeforeOptions) {
    std::string out;
    out.reserve(text.size());
    Graphemes::Cursor cursor(text);
    std::string_view previous;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = cursor.next(start);
        const std::string_view character = text.substr(start, end - start);
        std::optional<std::string_view> replacement = straightened(character);
        if (replacement && dashesOnlyBeforeOptions && isOneOf(character, {"\u2014", "\u2013"})) {
            const std::string_view next = text.substr(end, cursor.next(end) - end);
            const bool atWordStart = previous.empty() || Characters::isWhitespace(previous);
            if (!atWordStart || !(Characters::isLetter(next) || Characters::isNumber(next))) replacement.reset();
        }
        out += replacement.value_or(character);
        previous = character;
        start = end;
    }
    return out;
}

template <typename Transform>
std::string mapScalars(std::string_view text, Transform transform) {
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) transform(out, Utf8::next(text, offset));
    return out;
}

}  // namespace

std::vector<std::string> lines(std::string_view text) {
    const std::vector<std::string_view> views = lineViews(text);
    return {views.begin(), views.end()};
}

std::string trimmingTrailingSpaces(std::string_view text) {
    std::vector<std::string_view> result = lineViews(text);
    for (std::string_view& line : result) {
        if (isAscii(line)) {
            line = line.substr(0, line.find_last_not_of(" \t\v\f") + 1);
            continue;
        }
        std::size_t end = 0;
        std::size_t offset = 0;
        Graphemes::forEach(line, [&](std::string_view character) {
            offset += character.size();
            if (!Characters::isWhitespace(character)) end = offset;
            return true;
        });
        line = line.substr(0, end);
    }
    return joined(result);
}

std::string dedented(std::string_view text) {
    std::vector<std::string_view> result = lineViews(text);
    std::optional<std::string_view> shared;
    for (std::string_view line : result) {
        if (isBlank(line)) continue;
        const std::string_view indentation = line.substr(0, indentationLength(line));
        if (!shared) {
            shared = indentation;
        } else {
            const auto mismatch = std::mismatch(shared->begin(), shared->end(), indentation.begin(), indentation.end());
            shared = shared->substr(0, static_cast<std::size_t>(mismatch.first - shared->begin()));
        }
        if (shared->empty()) return std::string(text);
    }
    if (!shared) return std::string(text);
    for (std::string_view& line : result) line = isBlank(line) ? std::string_view() : line.substr(shared->size());
    return joined(result);
}

std::string collapsingBlankLines(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view line : lineViews(text)) {
        if (!isBlank(line))
            out.push_back(line);
        else if (!out.empty() && !out.back().empty())
            out.emplace_back();
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return joined(out);
}

std::string unwrapped(std::string_view text) {
    const std::vector<std::string_view> input = lineViews(text);
    std::vector<std::size_t> lengths;
    for (std::string_view line : input) lengths.push_back(characterCount(line));
    const std::size_t wrapWidth = *std::max_element(lengths.begin(), lengths.end());
    if (wrapWidth < minimumWrapWidth) return std::string(text);
    const auto fillThreshold = static_cast<std::size_t>(static_cast<double>(wrapWidth) * wrapFraction);
    const std::vector<bool> joins = continuations(input, lengths, wrapWidth, fillThreshold);

    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (!joins[i]) {
            if (i > 0) out += '\n';
            out += input[i];
            continue;
        }
        const std::string_view content = input[i].substr(indentationLength(input[i]));
        out += separator(out, content);
        out += content;
    }
    return out;
}

bool looksWrapped(std::string_view text) {
    const std::string base = dedented(trimmingTrailingSpaces(text));
    return unwrapped(base) != base;
}

std::string cleanedUp(std::string_view text, bool isCode) {
    std::string result = collapsingBlankLines(dedented(trimmingTrailingSpaces(text)));
    return isCode ? result : unwrapped(result);
}

std::string singleLine(std::string_view text) {
    // A backslash at the end of a line continues a shell command, whatever the line break.
    std::string continued;
    continued.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
            continued += ' ';
            i += (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n') ? 2 : 1;
        } else {
            continued += text[i];
        }
    }
    return vanto::singleLine(continued);
}

std::string straighteningQuotes(std::string_view text) {
    return straightening(text, false);
}

std::string straighteningQuotesForShell(std::string_view text) {
    return straightening(text, true);
}

std::string strippingPrompts(std::string_view text) {
    std::vector<std::string_view> result = lineViews(text);
    if (std::all_of(result.begin(), result.end(), isBlank)) return std::string(text);
    for (std::string_view prompt : {"$ ", "% ", "\u276F "}) {
        const bool fits = std::all_of(result.begin(), result.end(), [&](std::string_view line) {
            return isBlank(line) || Characters::startsWith(line.substr(leadingWhitespaceLength(line)), prompt);
        });
        if (!fits) continue;
        for (std::string_view& line : result)
            if (!isBlank(line)) line.remove_prefix(leadingWhitespaceLength(line) + prompt.size());
        return joined(result);
    }
    return std::string(text);
}

std::string droppingFinalNewline(std::string_view text) {
    // Line-break characters never carry marks, so scalars and characters agree here.
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t previous = end;
        if (!Text::isNewline(Utf8::previous(text, previous))) break;
        end = previous;
    }
    return std::string(text.substr(0, end));
}

std::string removingInvisibles(std::string_view text, bool includingDirectionControls) {
    return mapScalars(text, [&](std::string& out, char32_t c) {
        const bool invisible = c == 0x200B || c == 0x2060 || c == 0xFEFF || c == 0x00AD;
        const bool directionControl = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        if (invisible || (includingDirectionControls && directionControl)) return;
        Utf8::append(out, c);
    });
}

std::string normalizingLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t c = Utf8::next(text, offset);
        if (c == '\r' && offset < text.size() && text[offset] == '\n') continue;
        Utf8::append(out, c == '\r' || c == '\v' || c == '\f' || c == 0x85 ? U'\n' : c);
    }
    return out;
}

std::string removingControlCharacters(std::string_view text) {
    return mapScalars(text, [](std::string& out, char32_t c) {
        if ((c < 0x20 && c != '\t' && c != '\n') || (c >= 0x80 && c <= 0x9F)) return;
        Utf8::append(out, c);
    });
}

std::string replacingNonBreakingSpaces(std::string_view text) {
    return mapScalars(text,
                      [](std::string& out, char32_t c) { Utf8::append(out, c == 0xA0 || c == 0x202F ? ' ' : c); });
}

std::string trimmingBlankEnds(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!Text::isNewline(Utf8::next(text, next))) break;
        start = next;
    }
    return droppingFinalNewline(text.substr(start));
}

}  // namespace vanto::TextCleanup
