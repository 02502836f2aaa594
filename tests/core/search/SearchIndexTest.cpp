/*
 * Checks the index that keeps folded text for items, and the searchable text it is built from.
 * update() brings the stored entries in line with a list and keeps those whose item has not
 * changed in a way that matters; entry() hands out the stored one or builds one for the call.
 * Because of that, many tests compare the entries themselves: getting the same one twice shows
 * that it is stored. The later tests cover length limits, the count of bytes still to fold, and
 * updating from a list of changed ids.
 */
#include "Items.h"
#include "core/search/PopoverLayout.h"
#include "core/search/SearchIndex.h"

#include <gtest/gtest.h>

using namespace vanto;
using vanto::testing::imageItem;
using vanto::testing::textItem;

namespace {

// Turns folded bytes into a string, so they compare with literals and print readably on failure.
std::string foldedString(const FoldedText& folded) {
    return std::string(folded.bytes.begin(), folded.bytes.end());
}

}  // namespace

TEST(SearchIndex, BuildsEntriesForSearchableItemsOnly) {
    ClipItem note = textItem("Quarterly report");
    note.sourceAppName = "Mail";
    ClipItem secret{.content = ClipContent::secret({.maskedLabel = "••••", .value = "hunter2"}),
                    .contentKey = "secret:1"};
    ClipItem placeholder = ClipItem::notSavedPlaceholder(false, 90'000'000, std::nullopt, std::nullopt, Date{});

    SearchIndex index;
    index.update({note, secret, placeholder});
    // Only the note is stored; the secret and the placeholder are left out.
    EXPECT_EQ(index.count(), 1u);

    auto entry = index.entry(note);
    EXPECT_EQ(foldedString(entry->title), "quarterly report");
    // Text, custom title and source are joined by single spaces. The note has no custom title, so
    // two spaces meet before "mail", and the empty field adds no word: three words remain.
    EXPECT_EQ(foldedString(entry->content), "quarterly report  mail");
    EXPECT_FALSE(entry->imageText);
    EXPECT_EQ(entry->contentWords.size(), 3u);

    // Items the index does not hold still get a full entry, which is not stored.
    EXPECT_EQ(foldedString(index.entry(secret)->title), "••••");
    // Nine letters plus the two separators around the empty title and source make 11 bytes.
    EXPECT_EQ(index.entry(textItem("elsewhere"))->content.bytes.size(), 11u);
    EXPECT_EQ(index.count(), 1u);

    index.update({});
    EXPECT_EQ(index.count(), 0u);
}

// Title, recognised text and content key count towards the signature; pinning does not, so pinning
// an item costs no new folding.
TEST(SearchIndex, RebuildsAnEntryOnlyWhenItsSignatureChanges) {
    ClipItem note = textItem("Quarterly report");
    ClipItem photo = imageItem("IMG_0001.png", std::nullopt);
    SearchIndex index;
    index.update({note, photo});
    auto noteEntry = index.entry(note);
    auto photoEntry = index.entry(photo);

    note.isPinned = true;
    note.pinOrder = 3;
    index.update({note, photo});
    EXPECT_EQ(index.entry(note), noteEntry) << "pinning keeps the entry";

    note.customTitle = "Q3 numbers";
    photo.liveText = "Invoice 1234";
    index.update({note, photo});
    EXPECT_NE(index.entry(note), noteEntry);
    EXPECT_EQ(foldedString(index.entry(note)->title), "q3 numbers");
    ASSERT_TRUE(index.entry(photo)->imageText);
    EXPECT_EQ(foldedString(*index.entry(photo)->imageText), "invoice 1234");
    EXPECT_NE(index.entry(photo), photoEntry);

    // Recognised text or a content key replaced by another of the same length is indexed anew.
    photo.liveText = "Receipt 9876";
    index.update({note, photo});
    EXPECT_EQ(foldedString(*index.entry(photo)->imageText), "receipt 9876");
    // Flips one bit of the last character, which changes the key but not its length.
    photo.contentKey.back() ^= 1;
    photo.content.asMedia()->name = "IMG_0002.png";
    index.update({note, photo});
    // An entry that is not stored would be built at each call, and the two would differ.
    EXPECT_EQ(index.entry(photo), index.entry(photo)) << "the stored entry is current";
    EXPECT_EQ(foldedString(index.entry(photo)->title), "img_0002.png");
}

// A copy shares entries with its source instead of folding again, yet a later update of the source
// must not reach it.
TEST(SearchIndex, CopiesShareEntriesAndStayUnchanged) {
    ClipItem a = textItem("alpha");
    ClipItem b = textItem("beta");
    SearchIndex index;
    index.update({a, b});
    SearchIndex copy = index;
    EXPECT_EQ(copy.entry(a), index.entry(a));

    // Drops alpha and adds gamma in the source only, so both still count two, and beta's entry is
    // the same in both.
    index.update({textItem("gamma"), b});
    EXPECT_EQ(index.count(), 2u);
    EXPECT_EQ(copy.count(), 2u);
    EXPECT_EQ(copy.entry(b), index.entry(b));
    EXPECT_EQ(foldedString(copy.entry(a)->content), "alpha  ");
}

TEST(SearchIndex, KeepsFortyTitleWordsAndNames) {
    std::string title;
    for (int i = 0; i < 50; ++i) title += "w" + std::to_string(i) + " ";
    SearchIndex index;
    // The index is empty, so this builds the entry for the call; limits apply to such entries as
    // well.
    auto entry = index.entry(textItem(title));
    EXPECT_EQ(entry->titleWords.size(), SearchIndex::titleWordLimit);
    EXPECT_EQ(entry->titleNames.size(), SearchIndex::titleWordLimit);
}

// The cut counts characters, so 2,500 two-byte letters leave 2,000 letters in 4,000 bytes. A title
// of exactly 2,000 stays whole.
TEST(SearchIndex, FoldsATitleFromItsFirst2000Characters) {
    const auto repeated = [](const std::string& character, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += character;
        return text;
    };
    const struct {
        std::string title;
        std::string folded;
    } cases[] = {
        {repeated("A", 2500), repeated("a", 2000)},
        // Characters, not bytes: two bytes each.
        {repeated("\u0416", 2500), repeated("\u0436", 2000)},
        {repeated("B", 2000), repeated("b", 2000)},
    };
    for (const auto& c : cases) {
        ClipItem item = textItem("text");
        item.customTitle = c.title;
        EXPECT_EQ(foldedString(SearchIndex().entry(item)->title), c.folded) << c.title.size() << " bytes";
    }
}

TEST(PopoverLayout, SearchableTextJoinsContentTitleAndSource) {
    ColorValue red = *ColorValue::parse("#FF0000");
    ClipItem color{.content = ClipContent::color(red), .contentKey = "color:#FF0000"};
    // Empty title and source still leave their two separators at the end.
    EXPECT_EQ(PopoverLayout::searchableText(color), red.searchableText() + "  ");

    ClipItem files{.content = ClipContent::media({.name = "a.txt",
                                                  .art = MediaInfo::Art::document,
                                                  .fileURL = URL::fileURL("/home/u/a.txt"),
                                                  .moreFileURLs = std::vector<URL>{URL::fileURL("/home/u/My Folder/"),
                                                                                   URL::fileURL("/home/u/b%.txt")}}),
                   .contentKey = "files:a"};
    files.customTitle = "Drafts";
    files.sourceAppName = "Files";
    // Further files add only their last path component: the folder loses its closing slash, and
    // the space and percent sign appear unescaped.
    EXPECT_EQ(PopoverLayout::searchableText(files), "a.txt My Folder b%.txt Drafts Files");

    ClipItem link{.content = ClipContent::link("https://example.com/x"), .contentKey = "link:x"};
    EXPECT_EQ(PopoverLayout::searchableText(link), "https://example.com/x  ");
}

// However the index folds a long text, the result must be the same bytes as folding the joined
// searchable text, including the title and source that follow the long part. The last text has
// 100,000 characters but 100,001 bytes, so counting bytes for characters would show.
TEST(SearchIndex, FoldsLongTextsAsTheirWholeSearchableText) {
    std::string cjk;
    for (int i = 0; i < 60000; ++i) cjk += "\u6587";  // 180,000 bytes but fewer characters than the cap
    for (const std::string& text : {std::string(150000, 'a'), cjk, std::string(99999, 'b') + "\u00E9"}) {
        ClipItem item = textItem(text);
        item.customTitle = "Mine";
        item.sourceAppName = "Notes";
        EXPECT_EQ(SearchIndex().entry(item)->content.bytes,
                  SearchIndex::foldedBytes(PopoverLayout::searchableText(item)));
    }
}

TEST(SearchIndex, CountsTheBytesLeftToFold) {
    ClipItem note = textItem("twelve bytes");
    ClipItem photo = imageItem("a.png", "seen");
    ClipItem huge = textItem(std::string(SearchIndex::characterLimit + 500, 'x'));
    ClipItem secret{.content = ClipContent::secret({.maskedLabel = "••••", .value = "hunter2"}), .contentKey = "s"};
    const std::vector<ClipItem> items = {note, photo, huge, secret};

    SearchIndex index;
    // The photo's searchable text ("a.png" and two empty fields) and its recognised text; the long text as cut.
    EXPECT_EQ(index.bytesToFold(items), 12u + 7u + 4u + SearchIndex::characterLimit);
    index.update({note, photo});
    // Only the long text is still missing from the index.
    EXPECT_EQ(index.bytesToFold(items), SearchIndex::characterLimit);
    photo.liveText = "seen again";
    EXPECT_EQ(index.bytesToFold({photo}), 7u + 10u) << "a changed item is folded again";
    index.update(items);
    EXPECT_EQ(index.bytesToFold(items), 0u);
}

// Updating from changed ids must end in the same state as updating from the whole list, without
// touching items that are not named.
TEST(SearchIndex, UpdatingTheChangedItemsMatchesUpdatingFromTheList) {
    std::vector<ClipItem> items;
    for (int n = 0; n < 10; ++n) items.push_back(textItem("note " + std::to_string(n)));
    SearchIndex fromList;
    fromList.update(items);
    // The copy starts with the same shared entries, so both updates begin from one state.
    SearchIndex fromChanges = fromList;
    const auto unchanged = fromList.entry(items[5]);

    // A new copy, an item renamed, one that becomes a protected item, one removed, one moved to the top unchanged.
    ClipItem copied = textItem("new copy");
    // Ids are collected before the list is edited, as the erase, rotate and insert below shift the
    // positions. A removed item is named too, since the new list no longer shows it.
    std::vector<Uuid> changed = {copied.id, items[2].id, items[6].id, items[8].id, items[9].id};
    items[2].customTitle = "renamed";
    items[6].content = ClipContent::secret({.maskedLabel = "••••", .value = "hunter2"});
    items.erase(items.begin() + 8);
    // Moves the last note to the front. After the insert the order is the new copy, note 9, notes
    // 0 to 7, which puts note 2 at index 4 and note 5 at index 7.
    std::rotate(items.begin(), items.end() - 1, items.end());
    items.insert(items.begin(), copied);
    fromList.update(items);
    fromChanges.updateChanged(std::make_shared<const std::vector<ClipItem>>(items), changed);

    ASSERT_EQ(fromChanges.count(), fromList.count());
    for (const ClipItem& item : items) {
        // A stored entry is handed out again; one missing is built anew at each call.
        const bool stored = fromChanges.entry(item) == fromChanges.entry(item);
        EXPECT_EQ(stored, fromList.entry(item) == fromList.entry(item));
        EXPECT_EQ(foldedString(fromChanges.entry(item)->title), foldedString(fromList.entry(item)->title));
    }
    // Ten items are in the list, but the one turned into a secret has no stored entry.
    EXPECT_EQ(fromChanges.count(), 9u);
    EXPECT_EQ(foldedString(fromChanges.entry(items[4])->title), "renamed");
    EXPECT_EQ(fromChanges.entry(items[7]), unchanged);
}
