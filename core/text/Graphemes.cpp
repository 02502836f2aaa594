#include "core/text/Graphemes.h"

#include "core/text/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vanto::Graphemes {

namespace {

// One break iterator per thread: creating one is costly, and they are not thread-safe.
icu::BreakIterator& iteratorFor(UText* text) {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return it;
    }();
    UErrorCode status = U_ZERO_ERROR;
    iterator->setText(text, status);
    return *iterator;
}

struct OpenText {
    UText* text = nullptr;
    explicit OpenText(std::string_view bytes) {
        UErrorCode status = U_ZERO_ERROR;
        text = utext_openUTF8(nullptr, bytes.data(), static_cast<int64_t>(bytes.size()), &status);
    }
    ~OpenText() { utext_close(text); }
};

bool isAscii(unsigned char c) {
    return c < 0x80;
}

// Fast path: two ASCII characters other than CR LF always meet at a boundary.
bool asciiBoundary(std::string_view text, std::size_t offset) {
    if (offset + 1 >= text.size()) return false;
    unsigned char a = static_cast<unsigned char>(text[offset]);
    unsigned char b = static_cast<unsigned char>(text[offset + 1]);
    return isAscii(a) && isAscii(b) && !(a == '\r' && b == '\n');
}

// Two code points that neither join nor are joined by others (grapheme break property Other) always have a
// boundary between them, and most characters of most scripts are such: the break iterator is needed only around
// the others (marks, joiners, flags, Hangul jamo, line breaks).
bool isPlain(char32_t c) {
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
}

// The end of the character that starts at `offset` when it can be told without the rules, else 0.
std::size_t quickNext(std::string_view text, std::size_t offset) {
    if (asciiBoundary(text, offset)) return offset + 1;
    Utf8::next(text, offset);
    return isPlainBoundary(text, offset) ? offset : 0;
}

// The start of the character that ends at `offset` (above 0) when it can be told without the rules, else 0.
std::size_t quickPrevious(std::string_view text, std::size_t offset) {
    if (offset >= 2 && asciiBoundary(text, offset - 2)) return offset - 1;
    Utf8::previous(text, offset);
    return isPlainBoundary(text, offset) ? offset : 0;
}

}  // namespace

bool isPlainBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return true;
    std::size_t before = offset;
    const char32_t a = Utf8::previous(text, before);
    std::size_t after = offset;
    const char32_t b = Utf8::next(text, after);
    if (a < 0x80 && b < 0x80) return !(a == '\r' && b == '\n');
    return isPlain(a) && isPlain(b);
}

std::size_t previousBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0) return 0;
    offset = std::min(offset, text.size());
    if (std::size_t quick = quickPrevious(text, offset)) return quick;
    OpenText open(text);
    int32_t previous = iteratorFor(open.text).preceding(static_cast<int32_t>(offset));
    return previous == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(previous);
}

std::size_t nextBoundary(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (std::size_t quick = quickNext(text, offset)) return quick;
    OpenText open(text);
    icu::BreakIterator& it = iteratorFor(open.text);
    int32_t next = it.following(static_cast<int32_t>(offset));
    return next == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(next);
}

struct Cursor::Rules {
    OpenText open;
    std::unique_ptr<icu::BreakIterator> iterator;
    explicit Rules(std::string_view text) : open(text), iterator(iteratorFor(open.text).clone()) {
        UErrorCode status = U_ZERO_ERROR;
        iterator->setText(open.text, status);
    }
};

Cursor::Cursor(std::string_view text) : m_text(text) {}

Cursor::~Cursor() {
    delete m_rules;
}

Cursor::Rules& Cursor::rules() {
    if (!m_rules) m_rules = new Rules(m_text);
    return *m_rules;
}

std::size_t Cursor::next(std::size_t offset) {
    if (offset >= m_text.size()) return m_text.size();
    if (std::size_t quick = quickNext(m_text, offset)) return quick;
    int32_t next = rules().iterator->following(static_cast<int32_t>(offset));
    return next == icu::BreakIterator::DONE ? m_text.size() : static_cast<std::size_t>(next);
}

std::size_t Cursor::previous(std::size_t offset) {
    if (offset == 0) return 0;
    offset = std::min(offset, m_text.size());
    if (std::size_t quick = quickPrevious(m_text, offset)) return quick;
    int32_t previous = rules().iterator->preceding(static_cast<int32_t>(offset));
    return previous == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(previous);
}

std::vector<std::size_t> boundaries(std::string_view text) {
    std::vector<std::size_t> result{0};
    if (text.empty()) return result;
    OpenText open(text);
    icu::BreakIterator& it = iteratorFor(open.text);
    it.first();
    for (int32_t b = it.next(); b != icu::BreakIterator::DONE; b = it.next())
        result.push_back(static_cast<std::size_t>(b));
    return result;
}

std::size_t count(std::string_view text) {
    Cursor cursor(text);
    std::size_t characters = 0;
    for (std::size_t offset = 0; offset < text.size(); offset = cursor.next(offset)) ++characters;
    return characters;
}

std::string_view prefix(std::string_view text, std::size_t n) {
    if (n == 0) return text.substr(0, 0);
    if (text.size() <= n) return text;  // every character takes at least one byte
    // Walk ASCII quickly, eight bytes at a time while they hold no carriage return; hand the rest to the break
    // iterator.
    std::size_t offset = 0;
    std::size_t taken = 0;
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    while (taken + 8 <= n && offset + 9 <= text.size()) {
        std::uint64_t bytes;
        std::uint64_t next;
        std::memcpy(&bytes, text.data() + offset, 8);
        std::memcpy(&next, text.data() + offset + 1, 8);
        const std::uint64_t carriageReturns = bytes ^ 0x0D0D0D0D0D0D0D0Dull;
        const bool hasCarriageReturn = ((carriageReturns - 0x0101010101010101ull) & ~carriageReturns & highBits) != 0;
        if (((bytes | next) & highBits) != 0 || hasCarriageReturn) break;
        offset += 8;
        taken += 8;
    }
    while (taken < n && offset < text.size() && asciiBoundary(text, offset)) {
        ++offset;
        ++taken;
    }
    if (taken == n || offset >= text.size()) return text.substr(0, offset);
    OpenText open(text);
    icu::BreakIterator& it = iteratorFor(open.text);
    int32_t b = static_cast<int32_t>(offset);
    for (; taken < n; ++taken) {
        b = it.following(b);
        if (b == icu::BreakIterator::DONE) return text;
    }
    return text.substr(0, static_cast<std::size_t>(b));
}

}  // namespace vanto::Graphemes
