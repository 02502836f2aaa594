#include "core/sensitive/CharacterScan.h"

#include "core/text/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <cmath>
#include <memory>

namespace vanto::CharacterScan {

namespace {

bool isAscii(unsigned char c) {
    return c < 0x80;
}

// Two ASCII characters other than CR LF always meet at a character boundary.
bool asciiBoundary(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) return true;
    auto a = static_cast<unsigned char>(text[offset - 1]);
    auto b = static_cast<unsigned char>(text[offset]);
    return isAscii(a) && isAscii(b) && !(a == '\r' && b == '\n');
}

// A character break iterator over the text, one per thread (they are costly to make and not thread-safe).
class Breaks {
public:
    explicit Breaks(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        m_text = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        thread_local std::unique_ptr<icu::BreakIterator> shared = [] {
            UErrorCode createStatus = U_ZERO_ERROR;
            return std::unique_ptr<icu::BreakIterator>(
                icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), createStatus));
        }();
        m_iterator = shared.get();
        m_iterator->setText(m_text, status);
    }
    ~Breaks() { utext_close(m_text); }
    Breaks(const Breaks&) = delete;
    Breaks& operator=(const Breaks&) = delete;

    icu::BreakIterator& operator*() { return *m_iterator; }
    icu::BreakIterator* operator->() { return m_iterator; }

private:
    UText* m_text = nullptr;
    icu::BreakIterator* m_iterator = nullptr;
};

std::size_t orEnd(int32_t position, std::size_t fallback) {
    return position == icu::BreakIterator::DONE ? fallback : static_cast<std::size_t>(position);
}

}  // namespace

std::size_t previousBoundary(std::string_view text, std::size_t offset) {
    if (offset <= 1) return 0;
    // The byte before the character must be ASCII too: a prepended mark would join it.
    if (offset <= text.size() && asciiBoundary(text, offset - 1) &&
        isAscii(static_cast<unsigned char>(text[offset - 1])))
        return offset - 1;
    Breaks breaks(text);
    return orEnd(breaks->preceding(static_cast<int32_t>(offset)), 0);
}

std::size_t boundaryAtOrBefore(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (asciiBoundary(text, offset)) return offset;
    Breaks breaks(text);
    if (breaks->isBoundary(static_cast<int32_t>(offset))) return offset;
    return orEnd(breaks->preceding(static_cast<int32_t>(offset)), 0);
}

std::size_t boundaryAtOrAfter(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    if (asciiBoundary(text, offset)) return offset;
    Breaks breaks(text);
    if (breaks->isBoundary(static_cast<int32_t>(offset))) return offset;
    return orEnd(breaks->following(static_cast<int32_t>(offset)), text.size());
}

std::optional<char32_t> before(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset > text.size()) return std::nullopt;
    std::size_t start = previousBoundary(text, offset);
    return Utf8::next(text, start);
}

std::optional<char32_t> after(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return std::nullopt;
    return Utf8::next(text, offset);
}

bool isLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool isNumber(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<long long> wholeNumberValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<long long>(c - '0');
    double value = u_getNumericValue(static_cast<UChar32>(c));
    if (value == U_NO_NUMERIC_VALUE || value != std::floor(value) || value < 0 || value > 1e15) return std::nullopt;
    return static_cast<long long>(value);
}

}  // namespace vanto::CharacterScan
