/*
 * Checks the tokens found in short samples of many languages and the language guessed when none is
 * given. The token tests are tables: `expectTokens` runs each row through `described`, which turns
 * tokens into readable strings, and compares the whole list in order. Text that gets no token is
 * simply absent from a list, so an empty list means that nothing in the sample is highlighted.
 */
#include "core/syntax/SyntaxHighlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vanto;
using SyntaxHighlighter::Language;
using SyntaxHighlighter::TokenKind;

namespace {

// Each token as its kind and text: "keyword func".
std::vector<std::string> described(std::string_view text, std::optional<Language> language) {
    // Indexed by the numeric value of the token kind, so the order has to match the enumeration,
    // and a new kind needs an entry here.
    static const char* const names[] = {"keyword", "string", "number", "comment", "type"};
    std::vector<std::string> out;
    for (const SyntaxHighlighter::Token& token : SyntaxHighlighter::tokens(text, language))
        out.push_back(std::string(names[static_cast<int>(token.kind)]) + " " +
                      std::string(text.substr(token.start, token.end - token.start)));
    return out;
}

struct Case {
    std::optional<Language> language;
    std::string text;
    std::vector<std::string> tokens;
};

// A language of `std::nullopt` is passed on as it is, which lets the highlighter guess. The sample
// is printed on failure because all rows share this one check.
void expectTokens(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(described(c.text, c.language), c.tokens) << c.text;
}

}  // namespace

TEST(SyntaxHighlighter, TokenizesUpToFiftyThousandBytes) {
    // Exactly the maximum length, with the digit as its last byte. One space more and the result
    // is empty: text over the limit is not tokenized in part.
    const std::string limit = std::string(SyntaxHighlighter::maximumLength - 1, ' ') + "1";
    EXPECT_EQ(SyntaxHighlighter::tokens(limit, Language::generic).size(), 1u);
    EXPECT_TRUE(SyntaxHighlighter::tokens(" " + limit, Language::generic).empty());
    // Bytes count, not characters: 16,667 three-byte characters and a digit are 50,002 bytes.
    std::string wide;
    // Counted in characters this would be 16,668 and far below the limit, so a check by characters
    // would let it through.
    for (int i = 0; i < 16'667; ++i) wide += "€";
    EXPECT_TRUE(SyntaxHighlighter::tokens(wide + "1", Language::generic).empty());
    EXPECT_TRUE(SyntaxHighlighter::tokens("", std::nullopt).empty());
}

TEST(SyntaxHighlighter, CommentsPerLanguage) {
    expectTokens({
        {Language::python, "x = 1 # note\ny", {"number 1", "comment # note"}},
        {Language::ruby, "# note\nputs", {"comment # note", "keyword puts"}},
        {Language::shell, "echo hi # note", {"keyword echo", "comment # note"}},
        {Language::swift, "#if DEBUG\n#endif", {"keyword #if", "type DEBUG", "keyword #endif"}},
        {Language::swift, "@MainActor final", {"keyword @MainActor"}},
        {Language::go, "#foo #Bar", {}},
        {Language::javascript, "#private // note", {"comment // note"}},
        {Language::sql, "select -- note\nfrom", {"keyword select", "comment -- note", "keyword from"}},
        {Language::json, "// not a comment", {}},
        {Language::json, "/* note */ true", {"comment /* note */", "keyword true"}},
        {Language::python, "/* no */", {}},
        {Language::generic, "a /* open\nstill", {"comment /* open\nstill"}},
        {Language::generic, "/*/ x */", {"comment /*/ x */"}},
        // A line comment stops before the whole line break, CR LF included.
        {Language::generic, "// note\r\nx1", {"comment // note"}},
    });
}

TEST(SyntaxHighlighter, Strings) {
    // A quote left open ends at the line break unless a backslash stands before the break; a
    // JavaScript backtick string goes on across lines. Python's triple quotes get no special
    // treatment, so `"""` reads as an empty string and the start of another. Where U+0600 precedes
    // a backslash, the two form one character that escapes nothing: the next quote ends the string
    // and the one after it opens a second.
    expectTokens({
        {Language::shell, "echo `date`", {"keyword echo"}},
        {Language::javascript, "`a\nb` + 'c", {"string `a\nb`", "string 'c"}},
        {Language::javascript, "\"open\nnext", {"string \"open"}},
        {Language::javascript, "'open\r\nnext", {"string 'open"}},
        {Language::generic, R"("say \"hi\"" x)", {R"(string "say \"hi\"")"}},
        {Language::generic, "'a\\\nb' c", {"string 'a\\\nb'"}},
        {Language::generic, "\"ends with \\", {"string \"ends with \\"}},
        {Language::generic, "It's fine.\nOk", {"type It", "string 's fine.", "type Ok"}},
        {Language::python, R"(""" doc """)", {R"(string "")", R"(string " doc ")", R"(string "")"}},
        // Emoji and combining marks are whole characters inside strings; a mark on the closing quote makes it
        // another character, so the string runs on to the end of the line.
        {Language::generic, "\"👍🏽 e\u0301 👩‍💻\" x", {"string \"👍🏽 e\u0301 👩‍💻\""}},
        {Language::generic, "\"a\"\u0301 b\nc", {"string \"a\"\u0301 b"}},
        // A prepended mark joins the quote after it into one character, which ends nothing; CR LF ends the line.
        {Language::generic, "\"a\u0600\"b\" x", {"string \"a\u0600\"b\""}},
        {Language::generic, "\"a\u0600\\\"\" x", {"string \"a\u0600\\\"", "string \" x"}},
        {Language::generic, "'\u00e9\r\nb'", {"string '\u00e9", "string '"}},
    });
}

TEST(SyntaxHighlighter, WordsAndTypes) {
    // SQL keywords match in any case, while in Python `SELECT` is just a capitalized word and so a
    // type. A type needs more than one character, which leaves out `A` and `É`, and characters are
    // counted as a reader sees them: `E` with its combining mark is one, and the `t` makes two.
    // SQL, shell and CSS samples yield no types.
    expectTokens({
        {Language::sql,
         "SELECT Name FROM t WHERE Id = 2",
         {"keyword SELECT", "keyword FROM", "keyword WHERE", "number 2"}},
        {Language::sql, "Select DISTINCT", {"keyword Select", "keyword DISTINCT"}},
        {Language::swift, "let u: URL = View(A)", {"keyword let", "type URL", "type View"}},
        {Language::swift, "Self.init", {"keyword Self", "keyword init"}},
        {Language::rust, "Some(x) Self", {"keyword Some", "keyword Self"}},
        {Language::python, "SELECT", {"type SELECT"}},
        {Language::shell, "Echo Foo", {}},
        {Language::css, "Body { Color: red !important; }", {}},
        {Language::generic, "_Private Ünïcode É", {"type Ünïcode"}},
        {Language::generic, "E\u0301t", {"type E\u0301t"}},
    });
}

TEST(SyntaxHighlighter, Numbers) {
    // A sign is not part of the number, and digits inside a word such as `x1` do not start one.
    // `12px` ends its number before the p, while `12abc` is taken whole. Digits and numerals of
    // other scripts count as well.
    expectTokens({
        {Language::generic, "0x1F 1_000.5 3.14 12px", {"number 0x1F", "number 1_000.5", "number 3.14", "number 12"}},
        {Language::generic, "x1 abc123 _9", {}},
        {Language::generic, "-7+4", {"number 7", "number 4"}},
        {Language::generic, "12abc", {"number 12abc"}},
        {Language::generic, "٣.٥ Ⅻ", {"number ٣.٥", "number Ⅻ"}},
    });
}

TEST(SyntaxHighlighter, Markup) {
    // A tag's token is its opening bracket and name, without the closing bracket. Text between
    // tags gets no token even when capitalized, and only the double-quoted attribute value is a
    // string here.
    expectTokens({
        {Language::html, "<p class=\"a\">Hi</p>", {"keyword <p", "string \"a\"", "keyword </p"}},
        {Language::html, "<svg:rect x='1'/>", {"keyword <svg:rect"}},
        {Language::html, "<!-- note --> <br>", {"comment <!-- note -->", "keyword <br"}},
        {Language::html, "<!-- open <p>", {"comment <!-- open <p>"}},
        {Language::html, "a < b", {"keyword <"}},
        {Language::html, "<!-->", {"comment <!-->"}},
    });
}

TEST(SyntaxHighlighter, GuessesTheLanguage) {
    // Many rows come in pairs that share a word and differ in one clue: `func` alone with an arrow
    // is Swift, with `:=` or a `package` line it is Go; `def` with `return` is Python, with `end`
    // it is Ruby. Brackets alone do not make JSON, as `[1, 2, 3]` shows.
    const std::pair<const char*, Language> cases[] = {
        {"  {\"name\": 1}", Language::json},
        {"[\"a\", {\"b\": 2}]", Language::json},
        {"[1, 2, 3]", Language::generic},
        {"{ a: 1 }", Language::generic},
        {"\n<div>hi</div>", Language::html},
        {"<", Language::generic},
        {"#!/bin/sh\necho", Language::shell},
        {"$ make", Language::shell},
        {"ls -la", Language::shell},
        {"lsof -i", Language::shell},
        {"Git status", Language::shell},
        {"swift build -c release", Language::shell},
        {"select * from t", Language::sql},
        {"WITH x AS (select 1)", Language::sql},
        {"Create Table t (id int)", Language::sql},
        {"func f() -> Int {}", Language::swift},
        {"import SwiftUI", Language::swift},
        {"guard x else {}", Language::swift},
        {"fn main() { let mut x = 1; }", Language::rust},
        {"impl fn ", Language::rust},
        {"package main\nfunc main() {}", Language::go},
        {"func f() { x := 1 }", Language::go},
        {"def f(x):\n    return x", Language::python},
        {"import os\nself", Language::python},
        {"def f(x):\n  x\nend\n", Language::ruby},
        {"def f\nend", Language::ruby},
        {"const x = 1", Language::javascript},
        {"(a) => b", Language::javascript},
        {"body { color: red; }", Language::css},
        {"a { b: c(); }", Language::generic},
        {"plain words", Language::generic},
        {"", Language::generic},
    };
    for (const auto& [text, language] : cases) EXPECT_EQ(SyntaxHighlighter::guess(text), language) << text;

    // Only the first 2,000 characters count.
    EXPECT_EQ(SyntaxHighlighter::guess(std::string(2000, 'x') + " const y"), Language::generic);
    // The ending has 8 characters, so 1992 + 8 = 2000 and `const` is just inside the part that
    // counts. After 2,000 letters it lies wholly outside.
    EXPECT_EQ(SyntaxHighlighter::guess(std::string(1992, 'x') + " const y"), Language::javascript);
    // With no language given, the guess decides how `#` is read: `def` and the colon point to
    // Python, so the first line is a comment.
    EXPECT_EQ(described("# note\ndef f(x): pass", std::nullopt),
              (std::vector<std::string>{"comment # note", "keyword def", "keyword pass"}));
}
