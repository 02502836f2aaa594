/*
 * Checks the clip item model through its public calls: the title and expanded text derived from
 * the content, the flags that decide what may be pinned, searched or stored, and the life of a
 * secret from live to wiped to recorded. The small builders below give items with fixed dates and
 * keys, and tests then change single fields on copies. For secrets the path runs both ways: wiping
 * leaves a placeholder item, a RemovedSecret is taken from an item, and that record can build a
 * placeholder again. The last tests cover equality, hashing and raw names.
 */
#include "core/model/ClipItem.h"
#include "core/text/TextBudget.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vanto {
namespace {

ClipItem textItem(std::string plain) {
    return ClipItem{
        .content = ClipContent::text({.plain = std::move(plain)}), .contentKey = "text:x", .copiedAt = Date{1000}};
}

// The expiry at 590 lies 90 seconds after the copy at 500, so tests that wipe at 600 can tell the
// actual removal time from the planned one.
ClipItem secretItem(std::vector<SensitiveKind> kinds) {
    return ClipItem{.content = ClipContent::secret(
                        {.maskedLabel = "•••• 4242", .value = "4242424242424242", .kinds = std::move(kinds)}),
                    .contentKey = "secret:abc",
                    .copiedAt = Date{500},
                    .sourceAppName = "Safe",
                    .sourceBundleID = "org.example.safe",
                    .expiresAt = Date{590}};
}

// `files` counts the main file too: 3 gives a.png plus /tmp/1 and /tmp/2. With 1 the further list
// stays absent, which is a different state from present but empty.
MediaInfo mediaWithFiles(int files) {
    MediaInfo media{.name = "a.png",
                    .art = MediaInfo::Art::document,
                    .typeIdentifier = "public.png",
                    .fileURL = URL::fileURL("/tmp/a.png"),
                    .byteCount = 10};
    if (files > 1) {
        std::vector<URL> more;
        for (int i = 1; i < files; ++i) more.push_back(URL::fileURL("/tmp/" + std::to_string(i)));
        media.moreFileURLs = more;
    }
    return media;
}

TEST(ClipItemTest, TitleFollowsTheContent) {
    // Blank lines, including one of spaces, drop out before the rest is joined with a comma and a
    // space.
    EXPECT_EQ(textItem("Hello\n\n  \nWorld").title(), "Hello, World");
    EXPECT_EQ(textItem(" \n\t ").title(), "");

    // Code differs from text: the title is the first non-blank line alone, with each run of spaces
    // or tabs shrunk to one space, so the closing brace does not appear.
    ClipItem code{.content = ClipContent::code({.plain = "\n  \n\t\nfunc  main()\t{\n}"})};
    EXPECT_EQ(code.title(), "func main() {");

    ClipItem link{.content = ClipContent::link("https://www.example.com/")};
    EXPECT_EQ(link.title(), "example.com");

    // The title is in hex whichever notation was copied; 136 is 0x88.
    ClipItem color{.content = ClipContent::color(*ColorValue::parse("rgb(255 136 0)"))};
    EXPECT_EQ(color.title(), "#FF8800");

    ClipItem media{.content = ClipContent::media(mediaWithFiles(1))};
    EXPECT_EQ(media.title(), "a.png");
    ClipItem group{.content = ClipContent::media(mediaWithFiles(3))};
    EXPECT_EQ(group.title(), "a.png and 2 more");

    EXPECT_EQ(secretItem({SensitiveKind::card}).title(), "•••• 4242");
}

TEST(ClipItemTest, TitleReadsOnlyTheFirst2000Characters) {
    // 2500 characters of "é" in decomposed form (two code points, one character), then a line break.
    std::string decomposed;
    // Each "é" here takes 3 bytes, one for the letter and two for the mark, so 2000 characters are
    // 6000 bytes. Counting code points would stop after 1000 letters, and counting bytes could cut
    // a letter from its mark.
    for (int i = 0; i < 2500; ++i) decomposed += "e\u0301";
    ClipItem item = textItem(decomposed + "\nsecond line" + std::string(2000, 'x'));
    EXPECT_EQ(item.title(), decomposed.substr(0, 2000 * 3));
    EXPECT_EQ(item.expandedText(), decomposed.substr(0, 2000 * 3));
}

// A megabyte on one line, and one character of two million marks, are not read whole for a title.
TEST(ClipItemTest, TitleReadsNoMoreThanItsByteBudget) {
    std::string line;
    while (line.size() < 1'000'000) line += "words on one line ";
    // The line is plain ASCII, one byte per character, so a title held to 2000 characters stays
    // far below this bound.
    EXPECT_LE(textItem(line).title().size(), 16'384u);
    std::string stacked = "a";
    // Each mark adds two bytes but no new character, so about 4 MB still count as one. A limit on
    // characters alone would let all of it through, hence the separate byte limit per character.
    for (int i = 0; i < 2'000'000; ++i) stacked += "\xCC\x81";
    EXPECT_LE(textItem(stacked).title().size(), TextBudget::characterBytes);
    EXPECT_LE(textItem(stacked).expandedText().size(), TextBudget::characterBytes);
}

TEST(ClipItemTest, CustomTitleAndNotSavedComeFirst) {
    ClipItem item = textItem("body");
    // A single space counts as a custom title and is kept untrimmed; an empty string falls back to
    // the content's title.
    item.customTitle = " ";
    EXPECT_EQ(item.title(), " ");
    item.customTitle = "";
    EXPECT_EQ(item.title(), "body");

    // The first argument picks the word "Image" or "Text" and the second is the size, printed in
    // decimal units: 12,345,678 bytes read as 12.3 MB.
    ClipItem placeholder = ClipItem::notSavedPlaceholder(true, 12'345'678, "Viewer", "org.gnome.Loupe", Date{42});
    EXPECT_EQ(placeholder.title(), "Image (12.3 MB)");
    EXPECT_EQ(placeholder.expandedText(), "");
    placeholder.customTitle = "Mine";
    EXPECT_EQ(placeholder.title(), "Mine");
    EXPECT_EQ(ClipItem::notSavedPlaceholder(false, 0, std::nullopt, std::nullopt, Date{}).title(), "Text (Zero KB)");
}

TEST(ClipItemTest, ExpandedTextTrimsButKeepsInnerLineBreaks) {
    // Trimming removes the indent of the first line, since it is at the outer edge, but keeps the
    // indent before "second". The custom title affects title() and not this text.
    ClipItem item = textItem("\n  first\n\n  second  \n");
    item.customTitle = "ignored";
    EXPECT_EQ(item.expandedText(), "first\n\n  second");
    ClipItem link{.content = ClipContent::link("https://example.com/")};
    EXPECT_EQ(link.expandedText(), "example.com");
}

TEST(ClipItemTest, NotSavedPlaceholdersAreFreshAndNeverStored) {
    // Equal arguments must still give distinct ids and keys, so two refused copies are not taken
    // for the same item.
    ClipItem a = ClipItem::notSavedPlaceholder(false, 70'000, "Editor", "org.gnome.TextEditor", Date{7});
    ClipItem b = ClipItem::notSavedPlaceholder(false, 70'000, "Editor", "org.gnome.TextEditor", Date{7});
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.contentKey, b.contentKey);
    EXPECT_EQ(a.contentKey.substr(0, 10), "not-saved:");
    EXPECT_TRUE(Uuid::parse(a.contentKey.substr(10)).has_value());
    // The prefix "not-saved:" is 10 characters long and the rest is a UUID. Parsing it and
    // printing it again must change nothing, which pins the key to the spelling that text()
    // writes.
    EXPECT_EQ(a.contentKey.substr(10), Uuid::parse(a.contentKey.substr(10))->text());
    EXPECT_EQ(a.kind(), ClipKind::text);
    EXPECT_EQ(a.content.asRichText()->plain, "");
    EXPECT_EQ(a.copiedAt, Date{7});
    EXPECT_EQ(a.sourceAppName, "Editor");
    EXPECT_EQ(a.notSaved, (NotSaved{false, 70'000}));
    EXPECT_TRUE(a.isPlaceholder());
    // An item becomes a placeholder by being not saved or by having expired; this one is the first
    // kind, so isExpired() stays false.
    EXPECT_FALSE(a.isExpired());
    EXPECT_FALSE(a.isSearchable());
    EXPECT_FALSE(a.isPersistable());
}

TEST(ClipItemTest, FlagsFollowTheContent) {
    ClipItem text = textItem("x");
    EXPECT_TRUE(text.isPinnable());
    EXPECT_TRUE(text.isSearchable());
    EXPECT_TRUE(text.isPersistable());
    EXPECT_FALSE(text.isPlaceholder());

    ClipItem photo{.content = ClipContent::media({.name = "p", .art = MediaInfo::Art::photo})};
    EXPECT_TRUE(photo.isVisualMedia());
    EXPECT_FALSE(photo.isPinnable());
    EXPECT_FALSE(photo.isFileGroup());
    // The count includes the main file even when it has no URL, so fileCount() can be 1 while
    // allFileURLs() is empty. Code that indexes the URLs must not rely on the count.
    EXPECT_EQ(photo.content.asMedia()->fileCount(), 1);
    EXPECT_TRUE(photo.content.asMedia()->allFileURLs().empty());

    ClipItem group{.content = ClipContent::media(mediaWithFiles(3))};
    EXPECT_TRUE(group.isFileGroup());
    EXPECT_FALSE(group.isVisualMedia());
    EXPECT_EQ(group.content.asMedia()->fileCount(), 3);
    std::vector<URL> urls = group.content.asMedia()->allFileURLs();
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], URL::fileURL("/tmp/a.png"));

    MediaInfo emptyGroup = mediaWithFiles(1);
    // This makes the list present but empty. Being a group depends on having further files, not on
    // the list being set.
    emptyGroup.moreFileURLs.emplace();
    EXPECT_FALSE(emptyGroup.isGroup());
    EXPECT_EQ(emptyGroup.displayName(), "a.png");

    // No sensitive kinds are given, yet all three flags are off: the secret content case decides,
    // not the list of kinds.
    ClipItem secret = secretItem({});
    EXPECT_FALSE(secret.isPinnable());
    EXPECT_FALSE(secret.isSearchable());
    EXPECT_FALSE(secret.isPersistable());

    RichText plain{.plain = "x"};
    EXPECT_FALSE(plain.hasRichRepresentation());
    // Empty HTML still counts as a rich form, because presence is tested and not length.
    plain.html = Bytes{};
    EXPECT_TRUE(plain.hasRichRepresentation());
}

TEST(ClipItemTest, WipeSecretHappensOnce) {
    ClipItem item = secretItem({SensitiveKind::card});
    // Wiping empties the value but keeps the label and kinds for display. The planned expiry is
    // cleared and the date passed in, 600 rather than the planned 590, becomes the removal date.
    item.wipeSecret(Date{600}, SecretRemoval::expired);
    EXPECT_EQ(item.content.asSecret()->value, "");
    EXPECT_EQ(item.content.asSecret()->maskedLabel, "•••• 4242");
    EXPECT_EQ(item.content.asSecret()->kinds, std::vector{SensitiveKind::card});
    EXPECT_FALSE(item.expiresAt.has_value());
    EXPECT_EQ(item.expiredAt, Date{600});
    EXPECT_EQ(item.removal, SecretRemoval::expired);
    EXPECT_TRUE(item.isExpired());
    EXPECT_TRUE(item.isPlaceholder());
    EXPECT_EQ(item.title(), "•••• 4242");

    // A second wipe must not overwrite the first date and reason, or a later lock would hide that
    // the secret had already expired.
    item.wipeSecret(Date{700}, SecretRemoval::locked);
    EXPECT_EQ(item.expiredAt, Date{600});
    EXPECT_EQ(item.removal, SecretRemoval::expired);

    ClipItem text = textItem("x");
    // Comparing with a full copy shows that wiping an item without secret content changes no
    // compared field.
    ClipItem before = text;
    text.wipeSecret(Date{600}, SecretRemoval::locked);
    EXPECT_EQ(text, before);
}

TEST(ClipItemTest, RemovedSecretRecordsWhatIsLeft) {
    ClipItem live = secretItem({SensitiveKind::jwt, SensitiveKind::email});
    // A live secret has no removal date or reason of its own, so the record takes the date passed
    // in, 900, and the reason quit. Of several kinds the first is recorded.
    RemovedSecret fromLive = *RemovedSecret::from(live, Date{900});
    EXPECT_EQ(fromLive.kind, SensitiveKind::jwt);
    EXPECT_EQ(fromLive.copiedAt, Date{500});
    EXPECT_EQ(fromLive.removedAt, Date{900});
    EXPECT_EQ(fromLive.reason, SecretRemoval::quit);
    EXPECT_EQ(fromLive.sourceAppName, "Safe");
    EXPECT_EQ(fromLive.sourceBundleID, "org.example.safe");

    // An already wiped item keeps its own date and reason; the 900 passed in is ignored.
    ClipItem wiped = live;
    wiped.wipeSecret(Date{600}, SecretRemoval::locked);
    RemovedSecret fromWiped = *RemovedSecret::from(wiped, Date{900});
    EXPECT_EQ(fromWiped.removedAt, Date{600});
    EXPECT_EQ(fromWiped.reason, SecretRemoval::locked);

    // An expired date without a reason (from an older build) reads as an expiry.
    ClipItem expiredOnly = live;
    expiredOnly.expiredAt = Date{650};
    EXPECT_EQ(RemovedSecret::from(expiredOnly, Date{900})->reason, SecretRemoval::expired);

    // Content that is not secret gives no record at all, while a secret without kinds gives a
    // record whose kind is absent.
    EXPECT_FALSE(RemovedSecret::from(textItem("x"), Date{900}).has_value());
    EXPECT_FALSE(RemovedSecret::from(secretItem({}), Date{900})->kind.has_value());
}

TEST(ClipItemTest, RemovedSecretPlaceholders) {
    RemovedSecret record{.kind = SensitiveKind::card,
                         .copiedAt = Date{500},
                         .removedAt = Date{600},
                         .reason = SecretRemoval::locked,
                         .sourceAppName = "Safe"};
    ClipItem a = record.placeholder();
    ClipItem b = record.placeholder();
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.contentKey, b.contentKey);
    EXPECT_EQ(a.contentKey.substr(0, 8), "removed:");
    // The record holds no masked digits, so the label comes from the kind instead.
    EXPECT_EQ(a.content.asSecret()->maskedLabel, "Card");
    EXPECT_EQ(a.content.asSecret()->value, "");
    EXPECT_EQ(a.content.asSecret()->kinds, std::vector{SensitiveKind::card});
    EXPECT_FALSE(a.content.asSecret()->isMarkedPrivate);
    EXPECT_EQ(a.copiedAt, Date{500});
    EXPECT_EQ(a.expiredAt, Date{600});
    EXPECT_EQ(a.removal, SecretRemoval::locked);
    EXPECT_EQ(a.sourceAppName, "Safe");
    EXPECT_FALSE(a.expiresAt.has_value());
    EXPECT_TRUE(a.isExpired());
    EXPECT_TRUE(a.isPlaceholder());
    EXPECT_FALSE(a.isPersistable());
    // Turning the placeholder back into a record loses nothing: it carries 600 as its expired
    // date, so the 999 passed here has no effect.
    EXPECT_EQ(RemovedSecret::from(a, Date{999}), record);

    record.kind.reset();
    ClipItem unnamed = record.placeholder();
    EXPECT_EQ(unnamed.content.asSecret()->maskedLabel, "Protected item");
    EXPECT_TRUE(unnamed.content.asSecret()->kinds.empty());
}

TEST(ClipItemTest, EqualityComparesTextsByCanonicalEquivalence) {
    ClipItem composed = textItem("caf\u00E9");
    // Copying first keeps the id and all other fields equal, so the two items differ just in how
    // the same letter is encoded: two bytes against three.
    ClipItem decomposed = composed;
    decomposed.content = ClipContent::text({.plain = "cafe\u0301"});
    EXPECT_EQ(composed, decomposed);
    // Lookup goes by hash before equality, so the hash must also treat both spellings alike or the
    // set would miss the item.
    std::unordered_set<ClipItem> set{composed};
    EXPECT_EQ(set.count(decomposed), 1u);

    // Every case restarts from a copy of the same item, so one changed field at a time has to
    // break equality. An empty app name differs from an absent one.
    ClipItem other = composed;
    other.liveText = "x";
    EXPECT_NE(composed, other);
    other = composed;
    other.id = Uuid::random();
    EXPECT_NE(composed, other);
    other = composed;
    other.content = ClipContent::code({.plain = "caf\u00E9"});
    EXPECT_NE(composed, other);
    other = composed;
    other.sourceAppName = "";
    EXPECT_NE(composed, other);
    // Ill-formed bytes compare as bytes.
    EXPECT_NE(textItem("\xFF"), textItem("\xFE"));
}

TEST(ClipItemTest, KindsReadFromTheirRawValues) {
    for (ClipKind kind : ClipKinds::allCases) EXPECT_EQ(ClipKinds::fromRawValue(ClipKinds::rawValue(kind)), kind);
    // Raw names are matched with case, and unknown ones give no value rather than a default.
    EXPECT_EQ(ClipKinds::fromRawValue("Text"), std::nullopt);
    EXPECT_EQ(MediaInfo::artFromRawValue("animatedImage"), MediaInfo::Art::animatedImage);
    EXPECT_EQ(MediaInfo::artFromRawValue("gif"), std::nullopt);
    EXPECT_EQ(SecretRemovals::fromRawValue("quit"), SecretRemoval::quit);
    EXPECT_EQ(SecretRemovals::fromRawValue("paused"), std::nullopt);
}

}  // namespace
}  // namespace vanto
