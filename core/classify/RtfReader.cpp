#include "core/classify/RtfReader.h"

#include "core/text/Utf8.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vanto::RtfReader {

namespace {

// Longest control word and parameter the format allows; longer runs are cut so that a hostile document cannot
// overflow the number.
constexpr std::size_t maxWordLength = 32;
constexpr std::size_t maxParameterDigits = 10;
// "\ucN" beyond this is nonsense; the fallback text of one "\u" is never that long.
constexpr long maxFallbackCount = 16;

constexpr char32_t replacementCharacter = 0xFFFD;

// Destinations that hold no document text.
constexpr std::array<std::string_view, 33> skippedDestinations = {"fonttbl",      "colortbl",  "stylesheet",
                                                                  "info",         "pict",      "header",
                                                                  "headerl",      "headerr",   "headerf",
                                                                  "footer",       "footerl",   "footerr",
                                                                  "footerf",      "fldinst",   "xe",
                                                                  "tc",           "objdata",   "objclass",
                                                                  "datafield",    "themedata", "colorschememapping",
                                                                  "latentstyles", "listtable", "listoverridetable",
                                                                  "rsidtbl",      "generator", "xmlnstbl",
                                                                  "filetbl",      "revtbl",    "userprops",
                                                                  "nonshppict",   "pgdsctbl",  "mmathPr"};

struct Symbol {
    std::string_view word;
    char32_t character;
};

// Control words that stand for one character. The match is exact and case-sensitive.
constexpr std::array<Symbol, 15> symbolWords = {{{"emdash", 0x2014},
                                                 {"endash", 0x2013},
                                                 {"emspace", 0x2003},
                                                 {"enspace", 0x2002},
                                                 {"qmspace", 0x2005},
                                                 {"bullet", 0x2022},
                                                 {"lquote", 0x2018},
                                                 {"rquote", 0x2019},
                                                 {"ldblquote", 0x201C},
                                                 {"rdblquote", 0x201D},
                                                 {"zwj", 0x200D},
                                                 {"zwnj", 0x200C},
                                                 {"ltrmark", 0x200E},
                                                 {"rtlmark", 0x200F},
                                                 {"zwbo", 0x200B}}};

// ASCII only and independent of the locale, because these tests decide where a control word ends.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of one hexadecimal digit in either case, or -1, which makes symbol() drop the escape.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns the bytes of "\'hh" escapes (and stray 8-bit text) into UTF-8 through the document's code page.
class CodePage {
public:
    CodePage() { select(1252); }

    // Tries the names under which ICU may know the number and keeps the first that opens. For 437,
    // for example, "ibm-437" is the second name tried. Only a successful open replaces the
    // converter, and reset() then closes the previous one.
    void select(long number) {
        std::vector<std::string> names;
        if (number == 10000) names.push_back("macintosh");
        names.push_back("windows-" + std::to_string(number));
        names.push_back("ibm-" + std::to_string(number));
        names.push_back("cp" + std::to_string(number));
        for (const std::string& name : names) {
            UErrorCode status = U_ZERO_ERROR;
            UConverter* converter = ucnv_open(name.c_str(), &status);
            // U_SUCCESS also accepts ICU's warnings, such as an ambiguous alias, so these do not
            // reject a usable converter.
            if (U_SUCCESS(status) && converter) {
                m_converter.reset(converter);
                return;
            }
            if (converter) ucnv_close(converter);
        }
        // An unknown code page keeps the one in use.
    }

    void append(std::string& out, const std::string& bytes) const {
        if (bytes.empty()) return;
        // Reached only when not even the initial code page could be opened; each byte then shows
        // as one U+FFFD.
        if (!m_converter) {
            for (std::size_t i = 0; i < bytes.size(); ++i) Utf8::append(out, replacementCharacter);
            return;
        }
        ucnv_reset(m_converter.get());
        // Room for two UTF-16 units per byte and a little more: 3 bytes get 10 units. Should the
        // result still not fit, ICU reports a failure and the whole run of bytes becomes a single
        // U+FFFD.
        std::vector<UChar> units(bytes.size() * 2 + 4);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(m_converter.get(), units.data(), static_cast<int32_t>(units.size()),
                                             bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        if (U_FAILURE(status)) {
            Utf8::append(out, replacementCharacter);
            return;
        }
        appendUtf16(out, units.data(), length);
    }

    static void appendUtf16(std::string& out, const UChar* units, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            const char32_t unit = units[i];
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra increment steps over the low half, which would otherwise be
                // read again as a lone surrogate.
                Utf8::append(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                ++i;
            } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                // A surrogate without its partner has no valid UTF-8 form.
                Utf8::append(out, replacementCharacter);
            } else {
                Utf8::append(out, unit);
            }
        }
    }

private:
    struct Closer {
        void operator()(UConverter* converter) const { ucnv_close(converter); }
    };
    std::unique_ptr<UConverter, Closer> m_converter;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The address of a HYPERLINK field's instruction: its first argument that is not a switch, quoted or not.
std::optional<std::string> hyperlinkTarget(std::string_view instruction) {
    constexpr std::string_view keyword = "HYPERLINK";
    std::size_t at = 0;
    while (at < instruction.size() && isSpace(instruction[at])) ++at;
    // Asks for at least one character after the keyword, so that the read of instruction[at] below
    // stays within the text.
    if (instruction.size() - at <= keyword.size()) return std::nullopt;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(instruction[at + i])) != keyword[i]) return std::nullopt;
    }
    at += keyword.size();
    // The keyword must end here; a longer word that merely begins with it is not a link.
    if (!isSpace(instruction[at])) return std::nullopt;
    while (at < instruction.size()) {
        while (at < instruction.size() && isSpace(instruction[at])) ++at;
        if (at >= instruction.size()) break;
        if (instruction[at] == '\\') {
            while (at < instruction.size() && !isSpace(instruction[at])) ++at;
            continue;
        }
        const bool quoted = instruction[at] == '"';
        if (quoted) ++at;
        // A quoted address may contain spaces and runs to the closing quote, or to the end if
        // there is none. An unquoted one ends at white space or a quote.
        const std::size_t start = at;
        while (at < instruction.size() && instruction[at] != '"' && (quoted || !isSpace(instruction[at]))) ++at;
        // Empty quotes, or an opening quote at the very end, give no link.
        if (at == start) return std::nullopt;
        return std::string(instruction.substr(start, at - start));
    }
    return std::nullopt;
}

class Reader {
public:
    // Keeps a view, so the RTF text must outlive the reader.
    explicit Reader(std::string_view rtf) : m_rtf(rtf) {}

    // Reads from `start` to the end and moves the runs out, so one reader serves one document.
    // Braces left open at the end do no harm to the runs already gathered, and a surplus closing
    // brace is ignored.
    std::vector<StyledRun> run(std::size_t start) {
        for (m_at = start; m_at < m_rtf.size();) {
            const char c = m_rtf[m_at++];
            switch (c) {
                case '{':
                    flushBytes();
                    m_fallbackToSkip = 0;
                    // Only a copy is saved; m_group stays as it is, so the inner group inherits
                    // style, skipping and fallback count.
                    m_groups.push_back(m_group);
                    break;
                case '}':
                    // Must come before the state is restored, since the bytes belong to the group
                    // that is closing.
                    flushBytes();
                    m_fallbackToSkip = 0;
                    if (!m_groups.empty()) {
                        m_group = m_groups.back();
                        m_groups.pop_back();
                    }
                    break;
                case '\\':
                    control();
                    break;
                // Raw line breaks are layout of the file, not text. They neither count as fallback
                // nor flush the buffer, so a multi-byte character whose escapes are split over two
                // lines still decodes as one.
                case '\r':
                case '\n':
                case '\0':
                    break;
                default:
                    if (skipsFallback()) break;
                    if (static_cast<unsigned char>(c) >= 0x80) {
                        byte(c);
                    } else {
                        character(static_cast<unsigned char>(c));
                    }
            }
        }
        flushBytes();
        // The document ended between the halves of a surrogate pair.
        if (m_highSurrogate) {
            std::string replacement;
            Utf8::append(replacement, replacementCharacter);
            appendToRuns(replacement);
        }
        return std::move(m_runs);
    }

private:
    struct Group {
        bool skips = false;
        // The skipped text is a field's instruction, kept to find the field's link.
        bool collectsInstruction = false;
        // Characters that follow "\uN" as its fallback (the "\ucN" in force).
        long fallbackCount = 1;
        TextStyle style;
    };

    // Reads what follows a backslash: a single symbol, or a word of letters with an optional
    // signed number. m_at already stands behind the backslash.
    void control() {
        if (m_at >= m_rtf.size()) return;
        const char c = m_rtf[m_at];
        if (!isLetter(c)) {
            ++m_at;
            symbol(c);
            return;
        }
        const std::size_t wordStart = m_at;
        while (m_at < m_rtf.size() && isLetter(m_rtf[m_at]) && m_at - wordStart < maxWordLength) ++m_at;
        const std::string_view word = m_rtf.substr(wordStart, m_at - wordStart);
        std::optional<long> parameter;
        const bool negative = m_at < m_rtf.size() && m_rtf[m_at] == '-';
        if (negative) ++m_at;
        const std::size_t digitsStart = m_at;
        long value = 0;
        while (m_at < m_rtf.size() && isDigit(m_rtf[m_at])) {
            // Digits past the limit are still consumed, so that they do not turn up as document
            // text.
            if (m_at - digitsStart < maxParameterDigits) value = value * 10 + (m_rtf[m_at] - '0');
            ++m_at;
        }
        if (m_at > digitsStart) parameter = negative ? -value : value;
        // One space after a control word belongs to the word: "\b bold" yields "bold". A second
        // space would be text.
        if (m_at < m_rtf.size() && m_rtf[m_at] == ' ') ++m_at;
        // Bytes before a change of style keep the style they were written in.
        flushBytes();
        word == "bin" ? skipBinary(parameter.value_or(0)) : controlWord(word, parameter);
    }

    void symbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                if (!skipsFallback()) character(static_cast<unsigned char>(c));
                break;
            case '\'': {
                const int high = m_at < m_rtf.size() ? hexValue(m_rtf[m_at]) : -1;
                const int low = m_at + 1 < m_rtf.size() ? hexValue(m_rtf[m_at + 1]) : -1;
                if (high < 0 || low < 0) break;
                // Both digits are consumed before the fallback test, so a skipped "\'hh" counts as
                // one character. For "\'e9" the byte is 14 * 16 + 9 = 233.
                m_at += 2;
                if (!skipsFallback()) byte(static_cast<char>(high * 16 + low));
                break;
            }
            case '*':
                // Skips the rest of the group and the groups nested in it, until the closing brace
                // restores the outer state.
                m_group.skips = true;
                break;
            case '~':
                if (!skipsFallback()) character(0x00A0);
                break;
            case '_':
                if (!skipsFallback()) character(0x2011);
                break;
            // An escaped line break is a paragraph end. With CR LF the CR produces the newline,
            // and run() ignores the LF that follows.
            case '\r':
            case '\n':
                if (!skipsFallback()) character('\n');
                break;
            default:
                // Optional hyphens, formula and index marks: nothing to show.
                skipsFallback();
        }
    }

    void controlWord(std::string_view word, std::optional<long> parameter) {
        // Tested before the list of skipped destinations, which holds this word too but would not
        // collect the instruction that "\fldrslt" needs.
        if (word == "fldinst") {
            m_group.skips = true;
            m_group.collectsInstruction = true;
            m_instruction.clear();
            return;
        }
        if (word == "fldrslt") {
            // The link is part of the group's style, so it ends with the result's group.
            if (auto link = hyperlinkTarget(m_instruction)) m_group.style.link = std::move(link);
            return;
        }
        if (std::find(skippedDestinations.begin(), skippedDestinations.end(), word) != skippedDestinations.end()) {
            m_group.skips = true;
            return;
        }
        if (word == "uc") {
            m_group.fallbackCount = std::clamp(parameter.value_or(1), 0L, maxFallbackCount);
            return;
        }
        if (word == "ansicpg") {
            if (parameter) m_codePage.select(*parameter);
            return;
        }
        if (word == "mac") return m_codePage.select(10000);
        if (word == "pc") return m_codePage.select(437);
        if (word == "pca") return m_codePage.select(850);
        if (skipsFallback()) return;
        // A missing parameter means on, and 0 means off: "\b" starts bold, "\b0" ends it.
        if (style(word, parameter.value_or(1) != 0)) return;
        if (word == "u") {
            if (!parameter) return;
            long unit = *parameter;
            // RTF writes the number as signed 16-bit, so units above 32767 arrive negative: -10179
            // + 65536 = 55357, which is 0xD83D.
            if (unit < 0) unit += 65536;
            if (unit >= 0 && unit <= 0xFFFF) utf16Unit(static_cast<char32_t>(unit));
            m_fallbackToSkip = m_group.fallbackCount;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            character('\n');
        } else if (word == "tab" || word == "cell") {
            character('\t');
        } else {
            for (const Symbol& symbol : symbolWords) {
                if (symbol.word == word) character(symbol.character);
            }
        }
    }

    // Emphasis words; true when the word was one.
    bool style(std::string_view word, bool on) {
        TextStyle& style = m_group.style;
        if (word == "b") {
            style.bold = on;
        } else if (word == "i") {
            style.italic = on;
        } else if (word == "strike" || word == "striked") {
            style.strikethrough = on;
        } else if (word == "ulnone") {
            // Must precede the test for the "ul" prefix, which would switch underlining on.
            style.underline = false;
        } else if (word.starts_with("ul") && word != "ulc") {
            // "\ul" and its kinds ("\uldb", "\ulwave", …); "\ulc" is the underline's colour.
            style.underline = on;
        } else if (word == "plain") {
            // Clears the emphasis but keeps the link, which comes from the field and not from
            // character formatting.
            style = TextStyle{.link = style.link};
        } else {
            return false;
        }
        return true;
    }

    // Steps over raw data, whose bytes could otherwise be taken for braces or backslashes. The
    // count is clamped to what is left, so a negative or oversized one cannot move m_at out of the
    // text.
    void skipBinary(long count) {
        const auto available = static_cast<long>(m_rtf.size() - m_at);
        m_at += static_cast<std::size_t>(std::clamp(count, 0L, available));
    }

    // One character of "\uN" fallback text is consumed: true while such characters remain.
    bool skipsFallback() {
        if (m_fallbackToSkip == 0) return false;
        --m_fallbackToSkip;
        return true;
    }

    void utf16Unit(char32_t unit) {
        flushBytes();
        if (unit >= 0xDC00 && unit <= 0xDFFF && m_highSurrogate) {
            emit(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            m_highSurrogate = 0;
            return;
        }
        if (m_highSurrogate) {
            emit(replacementCharacter);
            m_highSurrogate = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_highSurrogate = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            emit(replacementCharacter);
        } else {
            emit(unit);
        }
    }

    // Flushes first so that earlier bytes keep their place before this character; a high surrogate
    // still waiting can no longer be completed.
    void character(char32_t codePoint) {
        flushBytes();
        if (m_highSurrogate) {
            emit(replacementCharacter);
            m_highSurrogate = 0;
        }
        emit(codePoint);
    }

    void emit(char32_t codePoint) {
        std::string text;
        Utf8::append(text, codePoint);
        appendText(text);
    }

    // The one place where skipping is applied to decoded text. Inside a field's instruction the
    // text is kept for hyperlinkTarget() instead of being shown.
    void appendText(const std::string& text) {
        if (!m_group.skips) {
            appendToRuns(text);
        } else if (m_group.collectsInstruction) {
            m_instruction += text;
        }
    }

    void appendToRuns(const std::string& text) {
        if (text.empty()) return;
        // A new run starts only when the style differs from the last run's, so groups and control
        // words that change nothing do not split the text.
        if (m_runs.empty() || !(m_runs.back().style == m_group.style)) m_runs.push_back({{}, m_group.style});
        m_runs.back().text += text;
    }

    // Bytes of a multi-byte code page arrive as consecutive "\'hh" escapes; they are decoded together.
    void byte(char value) {
        // Bytes of skipped groups are not even buffered, unless they belong to an instruction.
        if (m_group.skips && !m_group.collectsInstruction) return;
        if (m_highSurrogate) {
            emit(replacementCharacter);
            m_highSurrogate = 0;
        }
        m_bytes.push_back(value);
    }

    // Decodes the gathered bytes with the code page and group in force now, hence the calls before
    // either changes.
    void flushBytes() {
        if (m_bytes.empty()) return;
        std::string text;
        m_codePage.append(text, m_bytes);
        m_bytes.clear();
        appendText(text);
    }

    std::string_view m_rtf;
    std::size_t m_at = 0;
    Group m_group;
    // The states of the enclosing groups; the current one is in m_group.
    std::vector<Group> m_groups;
    long m_fallbackToSkip = 0;
    // A high surrogate waiting for its low half, 0 if none. It is never pending together with
    // m_bytes: utf16Unit() flushes the bytes first, and byte() resolves the surrogate before
    // buffering.
    char32_t m_highSurrogate = 0;
    // Applies to the whole document, not to a group: a closing brace does not undo a selection.
    CodePage m_codePage;
    std::string m_bytes;
    // The instruction of the field being read.
    std::string m_instruction;
    std::vector<StyledRun> m_runs;
};

}  // namespace

// Returns nullopt if the text is not RTF, but an empty string for RTF without visible text.
std::optional<std::string> plainText(std::string_view rtf) {
    auto runs = styledRuns(rtf);
    if (!runs) return std::nullopt;
    std::string text;
    for (const StyledRun& run : *runs) text += run.text;
    return text;
}

std::optional<std::vector<StyledRun>> styledRuns(std::string_view rtf) {
    std::size_t start = 0;
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    // `start` is at most the size, so substr() cannot throw, and a text that is too short simply
    // compares unequal.
    if (rtf.substr(start, 5) != "{\\rtf") return std::nullopt;
    return Reader(rtf).run(start);
}

}  // namespace vanto::RtfReader
