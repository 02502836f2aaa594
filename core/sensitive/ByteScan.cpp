#include "core/sensitive/ByteScan.h"

namespace vanto::ByteScan {

std::size_t nextDigit(std::string_view text, std::size_t from) {
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8)
        if (std::uint64_t digits = Word::bytesBetween(Word::load(text, i), '0', '9'))
            return i + Word::firstMarked(digits);
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
    return i;
}

std::size_t nextPair(std::string_view text, std::size_t from, char first, char second) {
    std::size_t i = from;
    for (; i + 9 <= text.size(); i += 8) {
        const std::uint64_t pairs = Word::bytesEqual(Word::load(text, i), static_cast<unsigned char>(first)) &
                                    Word::bytesEqual(Word::load(text, i + 1), static_cast<unsigned char>(second));
        if (pairs) return i + Word::firstMarked(pairs);
    }
    for (; i + 1 < text.size(); ++i)
        if (text[i] == first && text[i + 1] == second) return i;
    return text.size();
}

std::size_t nextEither(std::string_view text, std::size_t from, char a, char b) {
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = Word::load(text, i);
        if (const std::uint64_t either = Word::bytesEqual(word, static_cast<unsigned char>(a)) |
                                         Word::bytesEqual(word, static_cast<unsigned char>(b)))
            return i + Word::firstMarked(either);
    }
    while (i < text.size() && text[i] != a && text[i] != b) ++i;
    return i;
}

}  // namespace vanto::ByteScan
