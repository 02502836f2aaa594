/*
 * Checks how a selection of clips is turned into a paste plan. The planner takes the items and a
 * function that gives an item's text or declines, and answers with one joined text, a group of
 * files or a sequence of parts. Items are referred to by id, so the tests keep them in named
 * vectors to build the expected plans. The default text of each content kind is checked at the
 * end.
 */
#include "core/paste/PasteBatch.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::PasteBatch;

namespace {

ClipItem text(std::string plain) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = std::move(plain)})};
}
ClipItem secret() {
    return ClipItem{.content = ClipContent::secret(Secret{.maskedLabel = "••••", .value = "hunter2"})};
}
// The path has to be absolute, because URL::fileURL throws otherwise.
ClipItem file(const char* path) {
    return ClipItem{.content = ClipContent::media(
                        MediaInfo{.name = "f", .art = MediaInfo::Art::document, .fileURL = URL::fileURL(path)})};
}
// Having no file URL is what sets this item apart from file() for the planner.
ClipItem image() {
    return ClipItem{.content = ClipContent::media(MediaInfo{.name = "Image", .art = MediaInfo::Art::photo})};
}

// The paster's text function: the plain text, nothing for media and protected items.
std::optional<std::string> textOf(const ClipItem& item) {
    // The nullopt means no override, so the item's own content decides.
    return PasteBatch::plainText(item, std::nullopt);
}

}  // namespace

TEST(PasteBatch, JoinsTextsAndCountsProtectedItems) {
    // An empty selection still yields a joined text, empty and with a count of zero.
    EXPECT_EQ(plan({}, textOf), Plan(JoinedText{"", 0}));
    EXPECT_EQ(plan({text("a"), secret(), text("b")}, textOf), Plan(JoinedText{"a\nb", 1}));
    // A text the function declines is left out without being counted.
    const ClipItem declined = text("skip me");
    // Declining by id leaves the other items to the usual function; the skipped text leaves no
    // blank line behind.
    auto declining = [&](const ClipItem& item) { return item.id == declined.id ? std::nullopt : textOf(item); };
    EXPECT_EQ(plan({text("a"), declined, text("b")}, declining), Plan(JoinedText{"a\nb", 0}));
}

TEST(PasteBatch, SendsFilesTogether) {
    const std::vector<ClipItem> files = {file("/a"), file("/b"), file("/c")};
    EXPECT_EQ(plan(files, textOf), Plan(Files{{files[0].id, files[1].id, files[2].id}}));

    // One image without a file URL is enough to break up the group: the two files are then sent as
    // single parts as well.
    const std::vector<ClipItem> mixed = {file("/a"), file("/b"), image()};
    EXPECT_EQ(plan(mixed, textOf),
              Plan(Sequence{{ItemPart{mixed[0].id}, ItemPart{mixed[1].id}, ItemPart{mixed[2].id}}}));
}

TEST(PasteBatch, PastesMixedSelectionsInRuns) {
    // Neighbouring texts merge with a newline, and the file between "one" and "two" ends the first
    // run, so the original order is kept.
    const std::vector<ClipItem> items = {text("one"), file("/f"), text("two"), text("three")};
    EXPECT_EQ(plan(items, textOf), Plan(Sequence{{TextPart{"one"}, ItemPart{items[1].id}, TextPart{"two\nthree"}}}));

    // Protected items go as items of their own, never inside a joined text.
    const std::vector<ClipItem> withSecret = {text("a"), text("b"), secret(), file("/f")};
    // Here the secret gets a part of its own, whereas among texts alone it is left out and
    // counted.
    EXPECT_EQ(plan(withSecret, textOf),
              Plan(Sequence{{TextPart{"a\nb"}, ItemPart{withSecret[2].id}, ItemPart{withSecret[3].id}}}));

    // A declined text splits the runs around it.
    const std::vector<ClipItem> split = {text("a"), text("declined"), text("b"), image()};
    auto declining = [&](const ClipItem& item) { return item.id == split[1].id ? std::nullopt : textOf(item); };
    // In a sequence the declined text keeps its place as an item part; in a purely textual
    // selection it would be dropped.
    EXPECT_EQ(plan(split, declining),
              Plan(Sequence{{TextPart{"a"}, ItemPart{split[1].id}, TextPart{"b"}, ItemPart{split[3].id}}}));
}

TEST(PasteBatch, PlainTextOfEachKind) {
    EXPECT_EQ(plainText(text("hi"), std::nullopt), "hi");
    // A given override replaces the item's own text.
    EXPECT_EQ(plainText(text("hi"), "override"), "override");
    EXPECT_EQ(plainText(ClipItem{.content = ClipContent::code(RichText{.plain = "x;"})}, std::nullopt), "x;");
    EXPECT_EQ(plainText(ClipItem{.content = ClipContent::link("https://a.b")}, std::nullopt), "https://a.b");
    // A parsed color gives back its text as typed, in lower case; one built from components, which
    // run from 0 to 1, is written as upper-case hex.
    EXPECT_EQ(plainText(ClipItem{.content = ClipContent::color(*ColorValue::parse("#ff0000"))}, std::nullopt),
              "#ff0000");
    EXPECT_EQ(plainText(ClipItem{.content = ClipContent::color(ColorValue::fromRGB(0, 0, 1))}, std::nullopt),
              "#0000FF");
    EXPECT_EQ(plainText(image(), std::nullopt), std::nullopt);
    // Neither the value nor the masked label comes out as plain text.
    EXPECT_EQ(plainText(secret(), std::nullopt), std::nullopt);
}
