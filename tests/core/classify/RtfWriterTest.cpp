/*
 * Checks the writer first against an exact string, then by reading its output back with RtfReader
 * and comparing runs. The second test therefore depends on both classes, and a failure there can
 * come from either.
 */
#include "core/classify/RtfWriter.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

using StyledRun = RtfReader::StyledRun;

TEST(RtfWriter, WritesOneFontAndKeepsEmphasis) {
    // \fs counts half points, so 10.5 becomes 21. Bold gets a group of its own, which ends it
    // without a \b0.
    const std::string rtf = RtfWriter::document({{"Hello ", {}}, {"world", {.bold = true}}}, {"DejaVu Sans", 10.5});
    EXPECT_EQ(rtf,
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil DejaVu Sans;}}\n\\f0\\fs21 Hello "
              "{\\b world}}");
}

TEST(RtfWriter, WhatItWritesReadsBackAsTheSameRuns) {
    const std::vector<StyledRun> runs = {
        {"plain {braces} \\ back\\slash\n", {}},
        {"all four", {.bold = true, .italic = true, .underline = true, .strikethrough = true}},
        {"\ttab, caf\xC3\xA9, \xE2\x82\xAC, \xF0\x9F\x98\x80, \xE2\x80\xA8 and \r", {.italic = true}},
        {"a link", {.link = "https://example.com/?q=\"x\"&r=\\"}},
        {" bold link", {.bold = true, .link = "https://example.com/?q=\"x\"&r=\\"}},
        {"another", {.link = "mailto:a@example.com"}},
        {" 5 after", {}},
    };
    // The font name holds a semicolon and braces, which are structure in a font table; unescaped
    // they would upset the text after them.
    const std::string rtf = RtfWriter::document(runs, {"Semi;colon {Font}", 12});
    std::vector<StyledRun> expected = runs;
    // A quote cannot stand inside the field's quotes.
    expected[3].style.link = expected[4].style.link = "https://example.com/?q=%22x%22&r=\\";
    EXPECT_EQ(RtfReader::styledRuns(rtf), expected);
}

}  // namespace
}  // namespace vanto
