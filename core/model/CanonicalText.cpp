/*
 * Compares and hashes texts by their NFC form, normalising only those that are not already in it.
 * isCanonical() makes that choice for both equal() and hash(), which keeps the two consistent.
 * Whenever ICU or the encoding gives no usable answer, the original bytes stand for the text.
 */
#include "core/model/CanonicalText.h"

#include "core/text/Utf8.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include <functional>

namespace vanto::CanonicalText {

namespace {

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Looked up once and kept; null if ICU cannot supply it. isCanonical() then accepts every text, so
// normalized() is never reached with a null instance.
const icu::Normalizer2* nfc() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
        return U_SUCCESS(status) ? normalizer : nullptr;
    }();
    return instance;
}

// Whether the text is its own NFC form; ASCII always is, ill-formed UTF-8 stands for itself.
bool isCanonical(std::string_view text) {
    if (isAscii(text) || !Utf8::isValid(text) || nfc() == nullptr) return true;
    UErrorCode status = U_ZERO_ERROR;
    bool normalized = nfc()->isNormalizedUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
    return U_FAILURE(status) || normalized;
}

std::string normalized(std::string_view text) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    nfc()->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
    return U_SUCCESS(status) ? out : std::string(text);
}

}  // namespace

bool equal(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Distinct texts that are both in NFC (ASCII included) are not equivalent.
    bool canonicalA = isCanonical(a);
    // Composed "é" (U+00E9) is canonical, while "e" with U+0301 is not; normalising the second
    // yields the bytes of the first.
    bool canonicalB = isCanonical(b);
    if (canonicalA && canonicalB) return false;
    return (canonicalA ? std::string(a) : normalized(a)) == (canonicalB ? std::string(b) : normalized(b));
}

bool equal(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || equal(*a, *b);
}

std::size_t hash(std::string_view text) {
    // The standard library gives a string and a view of the same characters equal hashes, so both
    // branches agree.
    if (isCanonical(text)) return std::hash<std::string_view>()(text);
    return std::hash<std::string>()(normalized(text));
}

std::size_t hash(const std::optional<std::string>& text) {
    return text ? hash(*text) * 31 + 1 : 0;
}

}  // namespace vanto::CanonicalText
