#include "core/sensitive/ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace vanto;

// The word-at-a-time searches against the plain loops they stand for, at every offset of many texts (so that
// every position inside and across the eight-byte words is met).
TEST(ByteScan, AgreesWithPlainLoops) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const std::string alphabet = std::string("aZ09@[`{/:=ey \xC3\xA9\x80\xFF\x7F") + '\0';
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (std::size_t i = 0, length = random() % 40; i < length; ++i) text += alphabet[random() % alphabet.size()];
        for (std::size_t from = 0; from <= text.size(); ++from) {
            std::size_t digit = from;
            while (digit < text.size() && !isDigit(text[digit])) ++digit;
            EXPECT_EQ(ByteScan::nextDigit(text, from), digit);

            std::size_t letters = from;
            while (letters < text.size() && isLetter(text[letters])) ++letters;
            EXPECT_EQ(ByteScan::letterRunEnd(text, from), letters);

            std::size_t mark = text.find_first_of(":=", from);
            EXPECT_EQ(ByteScan::nextEither(text, from, ':', '='), mark == std::string::npos ? text.size() : mark);

            std::size_t pair = text.find("ey", from);
            EXPECT_EQ(ByteScan::nextPair(text, from, 'e', 'y'), pair == std::string::npos ? text.size() : pair);
        }
    }
}
