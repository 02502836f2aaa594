/*
 * Checks how multi-line text is reduced to one line and how a link is shortened for display. Three
 * reductions are covered: joining lines with punctuation, taking the first line that isn't blank,
 * and collapsing whitespace without adding commas.
 */
#include "core/model/LinkFormatter.h"
#include "core/model/TextLines.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

TEST(TextLinesTest, JoinedLinesPunctuatesLineBreaks) {
    // A comma is added at a break unless the line already ends in punctuation or an opening
    // bracket, or the next starts with a closing one. So ")" followed by "[" does get a comma.
    // Blank lines vanish without leaving extra commas.
    const struct {
        const char* text;
        const char* joined;
    } cases[] = {
        {"Hello\nWorld", "Hello, World"},
        {"Dear Sir,\nthanks", "Dear Sir, thanks"},
        {"Step 1 -\ngo", "Step 1 - go"},
        {"Hello\n\n   \n\t\nWorld", "Hello, World"},
        {"a;\nb:\nc.\nd!\ne?\nf\u2014\ng\u2013\nh", "a; b: c. d! e? f\u2014 g\u2013 h"},
        {"  one   two\t\tthree  \r\nfour", "one two three, four"},
        {"x\u2028y\u2029z\x0Bw\x0C"
         "v\u0085u",
         "x, y, z, w, v, u"},
        {"caf\u00E9\nna\u0131ve", "caf\u00E9, na\u0131ve"},
        // A comma carrying a combining mark is not a comma.
        {"a,\u0301\nb", "a,\u0301, b"},
        // Brackets open and close lines without commas: a JSON object reads as one.
        {"{\n  \"user\": \"ada\",\n  \"id\": 7\n}", "{ \"user\": \"ada\", \"id\": 7 }"},
        {"call(\n  a\n)\n[\n1\n]", "call( a ), [ 1 ]"},
        {"\u300Cquote\n\u300D", "\u300Cquote \u300D"},
        {"{\u0301\nx", "{\u0301, x"},
        {" \n\t \u00A0\u3000", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(joinedLines(c.text), c.joined) << c.text;
}

TEST(TextLinesTest, FirstLineSkipsBlankLines) {
    // Inner whitespace collapses too: the tab between the parentheses becomes one space.
    EXPECT_EQ(firstLine("\n   \n\t\nint  main(\t)  {\nreturn 0;"), "int main( ) {");
    EXPECT_EQ(firstLine("\r\n\r\nx"), "x");
    EXPECT_EQ(firstLine("  \n \u2003 "), "");
    EXPECT_EQ(firstLine(""), "");
}

TEST(TextLinesTest, SingleLineCollapsesAllWhitespace) {
    EXPECT_EQ(singleLine("  a\n\n b\t\u00A0c \r\n"), "a b c");
    EXPECT_EQ(singleLine("\n\t "), "");
}

TEST(TextLinesTest, LinkDisplayStringDropsSchemeWwwAndOneSlash) {
    // Prefixes match in any case, but the rest keeps its own. Stacked http and https schemes both
    // go, while ftp stays. "www" needs its dot to be dropped, and "shop//" loses just one slash.
    const struct {
        const char* link;
        const char* display;
    } cases[] = {
        {"  HTTPS://WWW.Shop/a/  ", "Shop/a"},
        {"shop//", "shop/"},
        {"https://http://example.com", "example.com"},
        {"https://", ""},
        {"http://www.example.com/", "example.com"},
        {"ftp://example.com/", "ftp://example.com"},
        {"wwwexample.com", "wwwexample.com"},
        {"https://www.", ""},
        {"/", ""},
        {"https://example.com/\u00E9/", "example.com/\u00E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkFormatter::displayString(c.link), c.display) << c.link;
}

}  // namespace
}  // namespace vanto
