/*
 * Feeds small RTF documents to the reader and compares what comes out, either as plain UTF-8 text
 * or as runs that pair text with a style. Most cases sit in tables whose rows are traced by name
 * or input, so a failure points at its row. Both entry points return an optional: nullopt means
 * the input is not RTF, while an empty string is a valid document without text. The expected
 * strings spell non-ASCII characters as UTF-8 bytes, split into separate literals where a
 * following letter would be read as part of a hex escape.
 */
#include "core/classify/RtfReader.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

TEST(RtfReader, ReadsTheTextOfTypicalDocuments) {
    struct Row {
        const char* name;
        std::string_view rtf;
        std::string_view text;
    };
    const Row rows[] = {
        {"a rich-text editor's copy",
         "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
         "{\\colortbl;\\red255\\green255\\blue255;}\n\\pard\\tx566\\pardirnatural\\partightenfactor0\n"
         "\\f0\\fs24 \\cf0 Hello \\b world\\b0 \\\ncaf\\'e9 \\uc0\\u8364  done}",
         "Hello world\ncaf\xC3\xA9 \xE2\x82\xAC done"},
        {"paragraphs, lines, tabs and table cells", "{\\rtf1 one\\par two\\line three\\tab four\\cell five\\row}",
         "one\ntwo\nthree\tfour\tfive\n"},
        {"escaped braces and backslashes", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"typographic symbols", "{\\rtf1 \\lquote x\\rquote  \\ldblquote y\\rdblquote \\emdash\\endash\\bullet}",
         "\xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x9Cy\xE2\x80\x9D\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2"},
        {"non-breaking space and hyphen; optional hyphen dropped", "{\\rtf1 a\\~b\\_c\\-d}",
         "a\xC2\xA0"
         "b\xE2\x80\x91"
         "cd"},
        {"field instructions skipped, result kept",
         "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"https://example.com\"}}{\\fldrslt{\\ul link}}}}", "link"},
        {"unknown starred destinations, pictures and binary data skipped",
         "{\\rtf1 a{\\*\\generator Writer;}{\\pict\\pngblip 89504e47}\\bin3 {}}b}", "ab"},
        {"raw line breaks are not text", "{\\rtf1 a\r\nb}", "ab"},
        {"unbalanced groups are tolerated", "{\\rtf1 {a}}}b{", "ab"},
        {"leading white space before the header", "\n {\\rtf1 x}", "x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The result is an optional, so a document refused by mistake fails here too instead of
        // passing as empty text.
        EXPECT_EQ(RtfReader::plainText(row.rtf), std::string(row.text));
    }
}

TEST(RtfReader, DecodesUnicodeEscapesWithTheirFallbacks) {
    struct Row {
        std::string_view rtf;
        std::string_view text;
    };
    const Row rows[] = {
        // One fallback character by default: "?" and "\'3f" alike.
        {"{\\rtf1 \\u8364?x}",
         "\xE2\x82\xAC"
         "x"},
        {"{\\rtf1 \\u8364\\'3fx}",
         "\xE2\x82\xAC"
         "x"},
        // \uc2 skips two; the count is scoped to the group.
        {"{\\rtf1 {\\uc2\\u8364 ab}\\u8364 cd}",
         "\xE2\x82\xAC\xE2\x82\xAC"
         "d"},
        // A brace ends the fallback early.
        {"{\\rtf1 \\uc3\\u8364{x}}",
         "\xE2\x82\xAC"
         "x"},
        // Negative values are the upper half; surrogate pairs combine.
        {"{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},
        // A lone surrogate becomes U+FFFD rather than invalid UTF-8.
        {"{\\rtf1 \\u-10179?x}",
         "\xEF\xBF\xBD"
         "x"},
        {"{\\rtf1 \\u-8704?}", "\xEF\xBF\xBD"},
        {"{\\rtf1 \\u99999999999999?}", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rtf);
        EXPECT_EQ(RtfReader::plainText(row.rtf), std::string(row.text));
    }
}

TEST(RtfReader, DecodesBytesInTheDocumentsCodePage) {
    // Windows-1252 unless the document names another; double-byte pages decode byte pairs together.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1\\ansi na\\'efve \\'80}"), "na\xC3\xAFve \xE2\x82\xAC");
    // The same byte means different letters in different pages: 0xCF, 0xF0 and 0xE8 are Cyrillic
    // in 1251.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}"), "\xD0\x9F\xD1\x80\xD0\xB8");
    // 0x82 and 0xA0 are the two halves of one Japanese character, so decoding each escape by
    // itself would lose it.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}"), "\xE3\x81\x82");
    // \mac selects a page without a number; there 0x8E is the "é" that Windows-1252 has at 0xE9.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1\\mac \\'8e}"), "\xC3\xA9");
    // Raw 8-bit text, which some writers emit, is read the same way.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1 caf\xE9}"), "caf\xC3\xA9");
    // An unknown code page keeps the default.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1\\ansicpg77777 \\'e9}"), "\xC3\xA9");
}

TEST(RtfReader, KeepsEmphasisAndLinksInRuns) {
    using Style = RtfReader::TextStyle;
    const auto runs = RtfReader::styledRuns(
        "{\\rtf1{\\fonttbl\\f0 Helvetica;}\\f0\\fs36\\cf2 a\\b b\\i c\\b0\\i0  {\\ul d}{\\uldb e\\ulnone f}"
        "\\strike g\\strike0 {\\b\\i\\plain h}"
        "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/?a=1&b=2\" \\\\o \"tip\"}}{\\fldrslt{\\ul\\cf1 link}}}"
        "{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt 7}}}");
    ASSERT_TRUE(runs);
    const std::vector<RtfReader::StyledRun> expected = {
        {"a", {}},
        {"b", {.bold = true}},
        {"c", {.bold = true, .italic = true}},
        {" ", {}},
        {"de", {.underline = true}},
        {"f", {}},
        {"g", {.strikethrough = true}},
        {"h", {}},
        {"link", Style{.underline = true, .link = "https://example.com/?a=1&b=2"}},
        {"7", {}},
    };
    EXPECT_EQ(*runs, expected);
}

TEST(RtfReader, FindsTheAddressOfHyperlinkFields) {
    struct Row {
        std::string_view instruction;
        std::optional<std::string> link;
    };
    // The keyword matches in either case but as a whole word, so HYPERLINKS gives no link. Quotes
    // around the address are optional, and an empty address counts as none. The C++ literal's four
    // backslashes are two in the RTF, an escaped backslash, so the instruction reads \l "anchor".
    const Row rows[] = {
        {"HYPERLINK \"https://a.example\"", "https://a.example"},
        {"  hyperlink   https://b.example  ", "https://b.example"},
        {"HYPERLINK \\\\l \"anchor\"", "anchor"},
        {"HYPERLINK \"\"", std::nullopt},
        {"HYPERLINKS \"x\"", std::nullopt},
        {"PAGE", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.instruction);
        const std::string rtf =
            "{\\rtf1{\\field{\\*\\fldinst " + std::string(row.instruction) + "}{\\fldrslt text}}}";
        const auto runs = RtfReader::styledRuns(rtf);
        // The field's result must survive as a single run even when no link is found; front()
        // below relies on it.
        ASSERT_TRUE(runs && runs->size() == 1);
        EXPECT_EQ(runs->front().style.link, row.link);
    }
}

TEST(RtfReader, RefusesWhatIsNotRtf) {
    // The header must open the input, brace included: a cut-off "{\rt", a header inside HTML and
    // one without its brace are all refused.
    for (std::string_view text : {"", "hello", "{\\rt", "<html>{\\rtf1}</html>", "\\rtf1 x"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RtfReader::plainText(text), std::nullopt);
    }
    // A header with nothing after it is an empty document.
    EXPECT_EQ(RtfReader::plainText("{\\rtf"), "");
}

}  // namespace
}  // namespace vanto
