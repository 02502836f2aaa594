#include "Items.h"
#include "core/search/FoldedText.h"
#include "core/search/SearchIndex.h"

#include <gtest/gtest.h>

#include <string>

using namespace vanto;
using vanto::testing::bytes;

namespace {

std::string folded(std::string_view text) {
    std::vector<std::uint8_t> bytes = SearchIndex::foldedBytes(text);
    return std::string(bytes.begin(), bytes.end());
}

bool isASCII(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::vector<std::string> pieces(const FoldedText& text, const std::vector<FoldedText::Range>& ranges) {
    std::vector<std::string> result;
    for (auto r : ranges) result.emplace_back(text.bytes.begin() + r.lower, text.bytes.begin() + r.upper);
    return result;
}

}  // namespace

// Index, query and highlight compare these bytes directly, so both paths must give the same form: every ASCII
// row is folded by the ASCII path and again by the general (ICU) path.
TEST(Folding, FoldsTextToOneCanonicalForm) {
    const std::string a99999(99999, 'a');
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"Hello World", "hello world"},
        {"Line1\r\nLine2", "line1 line2"},
        {"A\n\nB", "a  b"},
        {"a\rb\r\r\nc", "a b  c"},
        {"tab\there", "tab here"},
        {"keeps\v\fform feeds", "keeps\v\fform feeds"},
        {"Don't", "dont"},
        {"rock 'n' roll", "rock 'n' roll"},
        {"'quoted' it's", "'quoted' its"},
        {"x'", "x'"},
        {"a'b'c a''b", "abc a''b"},
        {"Café", "cafe"},
        {"Cafe\xCC\x81", "cafe"},              // decomposed accent
        {"L\u2019\u00E9t\u00E9", "lete"},      // curly apostrophe straightened, then removed
        {"\u201CQuoted\u201D", "\"quoted\""},  // curly double quotes
        {"\u2018a\u2019 \u201Eb\u201D 5\u2032 6\u2033", "'a' \"b\" 5' 6\""},
        {"it\u02BCs", "its"},                                             // modifier letter apostrophe inside a word
        {"\uFF21\uFF22\uFF23\uFF11\u3000\uFF58", "abc1 x"},               // full-width letters, digit and space
        {"\uFF76\uFF9E", "\u30AB"},                                       // half-width katakana with voiced mark
        {"Stra\u00DFe \u0130stanbul \uFB01le", "strasse istanbul file"},  // full case folding
        {"\u00C9T\u00C9\r\n\u00FCber\tx", "ete uber x"},                  // line breaks on the general path
        {"\xF0\x9F\x91\x8D\xEF\xB8\x8F ok", "\xF0\x9F\x91\x8D\xEF\xB8\x8F ok"},  // variation selector stays
        {std::string(100001, 'x'), std::string(100000, 'x')},
        {std::string(100000, 'x'), std::string(100000, 'x')},
        {a99999 + "\r\nb", a99999 + " "},        // CR LF is one character at the cap
        {a99999 + "\u00C9zz", a99999 + "e"},     // the 100,000th character straddles byte 100,000
        {a99999 + "e\xCC\x81zz", a99999 + "e"},  // ... and is two code points
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size() > 40 ? c.text.substr(c.text.size() - 40) : c.text);
        EXPECT_EQ(folded(c.text), c.expected);
        if (isASCII(c.text) && c.text.size() <= SearchIndex::characterLimit) {
            EXPECT_EQ(SearchIndex::foldedWithICU(c.text), c.expected);
        }
    }
}

TEST(Folding, FoldsQueriesWithoutApostrophesAndTrimmed) {
    EXPECT_EQ(SearchIndex::foldQuery("  Rock 'n' Roll "), "rock n roll");
    EXPECT_EQ(SearchIndex::foldQuery("\t\u00A0Caf\u00E9\u3000"), "cafe");
    EXPECT_EQ(SearchIndex::foldQuery(" ' \u2019 "), "");
}

TEST(Folding, StraightensQuotesOnlyInNonASCIIText) {
    EXPECT_EQ(SearchIndex::straighteningQuotes("\u201CA\u201D \u2019"), "\"A\" '");
    EXPECT_EQ(SearchIndex::straighteningQuotes("plain 'text'"), "plain 'text'");
}

TEST(FoldedText, SplitsWordsAndNames) {
    FoldedText text = FoldedText::fromText("one two three");
    EXPECT_EQ(pieces(text, text.wordRanges(2)), (std::vector<std::string>{"one", "two"}));
    FoldedText names = FoldedText::fromText("a-b c  foo-bar.txt");
    EXPECT_EQ(pieces(names, names.nameRanges()), (std::vector<std::string>{"a-b", "c", "foo-bar.txt"}));
    EXPECT_EQ(pieces(names, names.wordRanges()), (std::vector<std::string>{"a", "b", "c", "foo", "bar", "txt"}));
    FoldedText punctuated{bytes("a@b[c`d{e/f:g")};
    EXPECT_EQ(pieces(punctuated, punctuated.wordRanges()),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
    FoldedText accented = FoldedText::fromText("\u00DCber-\u65E5\u672C");  // non-ASCII bytes are word bytes
    EXPECT_EQ(pieces(accented, accented.wordRanges()), (std::vector<std::string>{"uber", "\u65E5\u672C"}));
    EXPECT_TRUE(FoldedText{}.wordRanges().empty());
}

TEST(FoldedText, BuildsAVocabularyOfLongerDistinctWords) {
    FoldedText short_ = FoldedText::fromText("the cat sat on the mat");
    EXPECT_TRUE(short_.distinctWords().empty());
    FoldedText text = FoldedText::fromText("house tree tree House");
    EXPECT_EQ(pieces(text, text.distinctWords()), (std::vector<std::string>{"tree", "house"}));  // shortest first

    std::string many;
    for (int i = 0; i < 5000; ++i) many += "word" + std::to_string(i) + " ";
    FoldedText large = FoldedText::fromText(many);
    auto vocabulary = large.distinctWords();
    ASSERT_EQ(vocabulary.size(), SearchIndex::vocabularyLimit);
    EXPECT_EQ(pieces(large, {vocabulary.back()}), std::vector<std::string>{"word3999"});  // the first 4000 taken
}

TEST(FoldedText, SearchesBytes) {
    FoldedText text = FoldedText::fromText("foo-bar barista foobar aaaa");
    EXPECT_TRUE(text.contains(bytes("obar")));
    EXPECT_FALSE(text.contains(bytes("")));
    EXPECT_TRUE(text.hasWordPrefix(bytes("bar")));
    EXPECT_TRUE(text.hasWordPrefix(bytes("foo")));
    EXPECT_FALSE(text.hasWordPrefix(bytes("oobar")));
    EXPECT_FALSE(text.hasWordPrefix(bytes("")));
    EXPECT_EQ(text.occurrences(bytes("aa")),
              (std::vector<FoldedText::Range>{{23, 25}, {25, 27}}));  // never overlapping
    EXPECT_TRUE(text.occurrences(bytes("")).empty());
    // Wrapped bytes are searched as they are.
    EXPECT_EQ((FoldedText{bytes("AbAb")}.occurrences(bytes("Ab"))), (std::vector<FoldedText::Range>{{0, 2}, {2, 4}}));
}
