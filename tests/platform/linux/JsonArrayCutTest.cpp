#include "platform/linux/JsonArrayCut.h"

#include <gtest/gtest.h>

using namespace vanto;

namespace {

// Arrays keep two elements; four containers may nest.
constexpr std::size_t length = 2;
constexpr std::size_t depth = 4;

struct Case {
    const char* text;
    const char* expected;
};

// The text cut as it arrives in parts of partSize bytes.
std::optional<QByteArray> cutInParts(const QByteArray& text, qsizetype partSize) {
    JsonArrayCut cut(length, depth);
    for (qsizetype start = 0; start < text.size(); start += partSize)
        if (!cut.add(QByteArrayView(text.constData() + start, std::min(partSize, text.size() - start)))) break;
    return cut.text();
}

// The same text arriving whole and in parts of every size, so that each byte falls at a part's start.
void expectCut(const QByteArray& text, const std::optional<QByteArray>& expected) {
    for (qsizetype partSize = 1; partSize <= std::max<qsizetype>(1, text.size()); ++partSize)
        EXPECT_EQ(cutInParts(text, partSize), expected) << text.toStdString() << " in parts of " << partSize;
}

}  // namespace

TEST(JsonArrayCutTest, EveryArrayEndsAfterItsFirstElementsUpToItsClosingBracket) {
    const Case cases[] = {
        {R"([1,2,3])", R"([1,2])"},
        {R"([1, 2, 3 ])", R"([1, 2])"},
        {R"([1,2,3,4,5,6])", R"([1,2])"},
        {R"({"a":[1,2,3],"b":[4,5,6]})", R"({"a":[1,2],"b":[4,5]})"},
        {R"([[1,2,3],[4],[5]])", R"([[1,2],[4]])"},
        {R"({"a":1,"b":2,"c":3})", R"({"a":1,"b":2,"c":3})"},
        // Strings hold brackets, commas, escaped quotes and backslashes, and unicode escapes of a bracket and a quote.
        {R"(["[,", "]", "x", "y"])", R"(["[,", "]"])"},
        {R"(["a\",", "b\\", "c"])", R"(["a\",", "b\\"])"},
        {R"(["\u005d", "\u0022", "z"])", R"(["\u005d", "\u0022"])"},
        // The cut falls among nested objects, whose brackets in strings and arrays are read past.
        {R"([{"a":[1]}, {"b":{"c":"]"}}, {"d":[1,2,3]}, 4])", R"([{"a":[1]}, {"b":{"c":"]"}}])"},
        {R"({"k":[1,2,{"x":"}]","y":[]},3],"after":[5,6,7]})", R"({"k":[1,2],"after":[5,6]})"},
        {R"([[[[1,2,3]]]])", R"([[[[1,2]]]])"},
        // What is dropped is read for its strings and brackets only.
        {R"([1,2,x y,])", R"([1,2])"},
    };
    for (const Case& c : cases) expectCut(c.text, QByteArray(c.expected));
}

TEST(JsonArrayCutTest, TextWithNothingToCutComesBackAsItIs) {
    for (const char* text : {"", "[]", "[1,2]", R"(["a,b,c"])", "1,2,3", "{\"a\":[1,2]}", "[[[[1]]]]"})
        expectCut(text, QByteArray(text));
}

TEST(JsonArrayCutTest, TextThatDoesNotCloseOrNestsTooDeepIsNotCut) {
    const char* texts[] = {
        // Unclosed or mismatched brackets and strings, an escape at the end, a bracket closed twice.
        "[1,2,3",
        "[1,2,3}",
        R"(["a,b,c])",
        R"([1,2,"\)",
        "[1,2,3]]",
        "]",
        // Deeper than four containers, in what would be kept and in what would be dropped.
        "[[[[[1,2,3]]]]]",
        "[1,2,[[[[0]]]]]",
    };
    for (const char* text : texts) expectCut(text, std::nullopt);
}
