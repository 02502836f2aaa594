#include "app/base/paste/RichTextStyle.h"
#include "tests/app/base/paste/PasterTesting.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class RichTextStyleTest : public ::testing::Test {
protected:
    RichTextStyleTest() { vanto::testing::ensureApplication(); }
};

TEST_F(RichTextStyleTest, KeepsOnlyEmphasisInTheDefaultFont) {
    const auto styled = RichTextStyle::matchingStyle(
        bytesOf("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
                "\\f0\\fs36\\cf1\\b word}"),
        std::nullopt);
    ASSERT_TRUE(styled);
    EXPECT_EQ(textOf(styled->html), "<meta charset=\"utf-8\"><b>word</b>");
    const std::string rtf = textOf(styled->rtf);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    EXPECT_NE(rtf.find(font.family().toStdString() + ";"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\fs" + std::to_string(std::lround(font.pointSizeF() * 2)) + " {\\b word}}"), std::string::npos)
        << rtf;
    EXPECT_EQ(rtf.find("colortbl"), std::string::npos);
    EXPECT_EQ(rtf.find("Helvetica"), std::string::npos);
}

TEST_F(RichTextStyleTest, WritesMinimalHtml) {
    const std::vector<RtfReader::StyledRun> runs = {
        {"a < b & c\n\"d\"", {}},
        {"all", {.bold = true, .italic = true, .underline = true, .strikethrough = true}},
        {"link", {.italic = true, .link = "https://example.com/?a=1&b=2"}},
    };
    EXPECT_EQ(RichTextStyle::html(runs),
              "<meta charset=\"utf-8\">a &lt; b &amp; c<br>&quot;d&quot;<s><u><i><b>all</b></i></u></s>"
              "<a href=\"https://example.com/?a=1&amp;b=2\"><i>link</i></a>");
}

TEST_F(RichTextStyleTest, FallsBackToTheHtml) {
    const Bytes html = bytesOf(
        "<p style=\"color:red\">one <b>two</b><br>three</p><p><a href=\"https://example.com/\">four</a>"
        "<img src=\"file:///etc/passwd\"></p>");
    const auto styled = RichTextStyle::matchingStyle(bytesOf("not rtf"), html);
    ASSERT_TRUE(styled);
    EXPECT_EQ(textOf(styled->html),
              "<meta charset=\"utf-8\">one <b>two</b><br>three<br><a href=\"https://example.com/\">four</a>");
    EXPECT_EQ(RtfReader::plainText(textOf(styled->rtf)), "one two\nthree\nfour");
}

TEST_F(RichTextStyleTest, NothingReadableOrEmptyGivesNothing) {
    EXPECT_FALSE(RichTextStyle::matchingStyle(std::nullopt, std::nullopt));
    EXPECT_FALSE(RichTextStyle::matchingStyle(bytesOf("{\\rtf1 {\\b }}"), bytesOf("<b>ignored</b>")));
    EXPECT_FALSE(RichTextStyle::matchingStyle(bytesOf("junk"), bytesOf("<p></p>")));
}

}  // namespace
