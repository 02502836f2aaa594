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
    for (const Case& c : cases) EXPECT_EQ(JsonArrayCut::cut(c.text, length, depth), QByteArray(c.expected)) << c.text;
}

TEST(JsonArrayCutTest, TextWithNothingToCutOrThatDoesNotCloseIsLeftAsItIs) {
    const char* texts[] = {
        "", "[]", "[1,2]", R"(["a,b,c"])", "1,2,3", "{\"a\":[1,2]}",
        // Unclosed or mismatched brackets and strings, an escape at the end, a bracket closed twice.
        "[1,2,3", "[1,2,3}", R"(["a,b,c])", R"([1,2,"\)", "[1,2,3]]", "]",
        // Deeper than four containers, in what would be kept and in what would be dropped.
        "[[[[[1,2,3]]]]]", "[1,2,[[[[0]]]]]",
    };
    for (const char* text : texts) EXPECT_EQ(JsonArrayCut::cut(text, length, depth), QByteArray(text)) << text;
}
