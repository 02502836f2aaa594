// The folding shared by the search index, the query and the highlight.

#include "core/search/SearchIndex.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <optional>

namespace vanto {

namespace {

// Takes capitals too, because the neighbours of an apostrophe are read from the input, not yet
// lowered.
bool isAsciiLetterOrDigit(std::uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// One pass for the common case; gives up at the first non-ASCII byte.
std::optional<std::vector<std::uint8_t>> foldedASCII(std::string_view text) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    // Each input byte yields at most one output byte, so n bytes suffice for the writes through w,
    // and the rest is cut off at the end.
    std::vector<std::uint8_t> out(n);
    std::uint8_t* w = out.data();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t b = in[i];
        // The bytes written so far are dropped; foldedBytes() starts over with foldedWithICU().
        if (b >= 0x80) return std::nullopt;
        if (b >= 'A' && b <= 'Z') {
            *w++ = static_cast<std::uint8_t>(b + ('a' - 'A'));
        } else if (b == '\t' || b == '\n') {
            *w++ = ' ';
        } else if (b == '\r') {
            *w++ = ' ';
            if (i + 1 < n && in[i + 1] == '\n') ++i;
        } else if (b == '\'' && i > 0 && i + 1 < n && isAsciiLetterOrDigit(in[i - 1]) &&
                   isAsciiLetterOrDigit(in[i + 1])) {
            // "don't" searches as "dont".
        } else {
            *w++ = b;
        }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

bool hasNonASCII(std::string_view text) {
    // char may be signed, where bytes from 0x80 up would be negative and fail the test without the
    // cast.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Full-width and half-width forms live at U+3000 and U+FF00 to U+FFEF; each maps to one ordinary character.
bool isWidthVariant(UChar c) {
    if (c != 0x3000 && (c < 0xFF00 || c > 0xFFEF)) return false;
    int type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    return type == U_DT_WIDE || type == U_DT_NARROW;
}

// Works in place: one unit replaces one unit, so the length and the index stay valid. U+FF21, the
// full-width A, becomes "A". Without the normalizer the text stays as it is.
void foldWidth(icu::UnicodeString& s) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status)) return;
    for (int32_t i = 0; i < s.length(); ++i) {
        UChar c = s.charAt(i);
        if (!isWidthVariant(c)) continue;
        icu::UnicodeString mapped;
        if (nfkd->getRawDecomposition(c, mapped) && mapped.length() == 1) s.setCharAt(i, mapped.charAt(0));
    }
}

// Only the marks that are diacritics: variation selectors and Indic vowel signs carry meaning and stay.
bool isDiacriticMark(UChar32 c) {
    return u_charType(c) == U_NON_SPACING_MARK && u_hasBinaryProperty(c, UCHAR_DIACRITIC);
}

icu::UnicodeString unicodeFoldedUTF16(std::string_view text) {
    // Malformed UTF-8 turns into U+FFFD here. ICU counts in int32_t, so the byte count must fit
    // that type.
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    foldWidth(s);
    // Comes before the marks are dropped, since case folding can yield some: U+0130 becomes "i"
    // and U+0307, and that dot goes below. It can also lengthen the text, as "ß" becomes "ss".
    s.foldCase(U_FOLD_CASE_DEFAULT);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // ICU calls do nothing once status holds a failure, so one check covers both instances. The
    // text then keeps its diacritics but stays case folded.
    if (U_FAILURE(status)) return s;
    icu::UnicodeString decomposed = nfd->normalize(s, status);
    if (U_FAILURE(status)) return s;

    icu::UnicodeString bare;
    bool stripped = false;
    // Walks code points, not units, so that surrogate pairs stay whole. "é" arrives as "e" and
    // U+0301, and only the "e" is kept.
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (isDiacriticMark(c)) {
            stripped = true;
            continue;
        }
        bare.append(c);
    }
    // Recompose, so that Hangul and the like keep their usual (shorter) form.
    icu::UnicodeString composed = nfc->normalize(stripped ? bare : decomposed, status);
    return U_FAILURE(status) ? s : composed;
}

char32_t straightQuote(char32_t c) {
    // No quote in the table is ASCII, so these need no lookup.
    if (c < 0x80) return c;
    for (auto [from, to] : SearchIndex::quoteReplacements)
        if (c == from) return to;
    return c;
}

bool isLetterOrNumber(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::vector<std::uint8_t> SearchIndex::foldedBytes(std::string_view text) {
    if (text.size() > characterLimit) text = Graphemes::prefix(text, characterLimit);
    // Both paths must give the same bytes for ASCII text. A new rule for spaces or apostrophes
    // belongs in both, or a word would fold differently once an "é" stands elsewhere in the text.
    if (auto ascii = foldedASCII(text)) return std::move(*ascii);
    std::string general = foldedWithICU(text);
    return std::vector<std::uint8_t>(general.begin(), general.end());
}

std::string SearchIndex::foldedWithICU(std::string_view text) {
    icu::UnicodeString folded = unicodeFoldedUTF16(text);

    std::u32string chars;
    chars.reserve(static_cast<std::size_t>(folded.length()));
    for (int32_t i = 0; i < folded.length();) {
        UChar32 c = folded.char32At(i);
        i += U16_LENGTH(c);
        chars.push_back(straightQuote(static_cast<char32_t>(c)));
    }

    std::string out;
    out.reserve(chars.size() + chars.size() / 2);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        // The neighbours come from chars, where quotes are already straight. "L’été" has become
        // "l'ete" by now and leaves as "lete", while the apostrophe that opens "'tis" stays.
        if (c == '\'' && i > 0 && i + 1 < chars.size() && isLetterOrNumber(chars[i - 1]) &&
            isLetterOrNumber(chars[i + 1]))
            continue;
        if (c == '\r') {
            out += ' ';
            if (i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t') {
            out += ' ';
        } else {
            Utf8::append(out, c);
        }
    }
    return out;
}

std::string SearchIndex::unicodeFolded(std::string_view text) {
    std::string out;
    unicodeFoldedUTF16(text).toUTF8String(out);
    return out;
}

std::string SearchIndex::straighteningQuotes(std::string_view text) {
    if (!hasNonASCII(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) Utf8::append(out, straightQuote(Utf8::next(text, i)));
    return out;
}

std::string SearchIndex::foldQuery(std::string_view query) {
    std::string folded = fold(query);
    // fold() keeps an apostrophe at the edge of a word, as in "don'" while "don't" is being typed.
    // Left in, it would not match the "dont" of the folded text.
    std::erase(folded, '\'');
    // Line breaks are spaces by then.
    return std::string(Text::trimmedOfSpacesAndTabs(folded));
}

std::string SearchIndex::fold(std::string_view text) {
    std::vector<std::uint8_t> bytes = foldedBytes(text);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace vanto
