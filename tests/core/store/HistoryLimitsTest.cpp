#include "core/store/HistoryLimits.h"
#include "core/store/StorageBreakdown.h"
#include "core/store/StorageSpace.h"
#include "tests/core/store/StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;
using ::testing::ElementsAre;
using Entry = HistoryLimits::Entry;
using Category = StorageBreakdown::Category;

namespace {

Entry entry(double copiedAt, std::int64_t bytes, bool isMedia = false) {
    return Entry{.id = Uuid::random(), .copiedAt = Date{copiedAt}, .isMedia = isMedia, .byteCount = bytes};
}

TEST(HistoryLimits, CountCapRemovesTheOldestBeyondTheCapWithTiesInGivenOrder) {
    std::vector<Entry> entries;
    for (int i = 0; i < 2001; ++i) entries.push_back(entry(1000 - i, 10));
    EXPECT_THAT(HistoryLimits::overflow(entries), ElementsAre(entries.back().id));
    entries.pop_back();
    EXPECT_TRUE(HistoryLimits::overflow(entries).empty());

    const std::vector<Entry> ties = {entry(5, 1), entry(5, 1), entry(5, 1)};
    EXPECT_THAT(HistoryLimits::overflow(ties, 2), ElementsAre(ties[0].id));
}

TEST(HistoryLimits, ByteCapRemovesMediaOldestFirstThenAnythingOldestFirst) {
    const std::vector<Entry> entries = {entry(50, 300), entry(40, 200, true), entry(30, 100), entry(20, 100, true),
                                        entry(10, 100)};
    // 800 bytes: media go first (oldest first), then the oldest of what is left.
    EXPECT_THAT(HistoryLimits::overflow(entries, 2000, 700), ElementsAre(entries[3].id));
    EXPECT_THAT(HistoryLimits::overflow(entries, 2000, 499), ElementsAre(entries[3].id, entries[1].id, entries[4].id));
    EXPECT_TRUE(HistoryLimits::overflow(entries, 2000, 800).empty());
    EXPECT_TRUE(HistoryLimits::overflow({entry(1, 250'000'000), entry(2, 250'000'000)}).empty());
    EXPECT_EQ(HistoryLimits::overflow({entry(1, 250'000'000), entry(2, 250'000'001)}).size(), 1u);
}

TEST(HistoryLimits, CountCapIdsComeBeforeByteCapIds) {
    const std::vector<Entry> entries = {entry(3, 100, true), entry(2, 100), entry(1, 100)};
    EXPECT_THAT(HistoryLimits::overflow(entries, 2, 99), ElementsAre(entries[2].id, entries[0].id, entries[1].id));
}

TEST(HistoryLimits, ClampedRetention) {
    const std::vector<std::pair<std::optional<std::int64_t>, int>> cases = {{std::nullopt, 10},
                                                                            {0, 10},
                                                                            {-5, 10},
                                                                            {10, 10},
                                                                            {30, 10},
                                                                            {9, 7},
                                                                            {8, 7},
                                                                            {7, 7},
                                                                            {6, 3},
                                                                            {5, 3},
                                                                            {3, 3},
                                                                            {2, 1},
                                                                            {1, 1}};
    for (const auto& [days, expected] : cases)
        EXPECT_EQ(HistoryLimits::clampedRetention(days), expected) << (days ? std::to_string(*days) : "none");
}

ClipItem mediaItem(MediaInfo::Art art) {
    ClipItem item = imageItem("media", 1);
    item.content.asMedia()->art = art;
    return item;
}

TEST(StorageBreakdown, CategoryOfEachContent) {
    const ClipItem code{.content = ClipContent::code(RichText{.plain = "int x;"})};
    const ClipItem link{.content = ClipContent::link("https://example.org")};
    const ClipItem color{.content = ClipContent::color(ColorValue::fromRGB8(1, 2, 3))};
    const ClipItem secret{.content = ClipContent::secret(Secret{.maskedLabel = "•", .value = "x"})};
    const std::vector<std::pair<ClipItem, std::optional<Category>>> cases = {
        {textItem("t", 1), Category::text},
        {code, Category::code},
        {link, Category::links},
        {color, Category::colors},
        {mediaItem(MediaInfo::Art::video), Category::videos},
        {mediaItem(MediaInfo::Art::photo), Category::images},
        {mediaItem(MediaInfo::Art::window), Category::images},
        {mediaItem(MediaInfo::Art::animatedImage), Category::images},
        {mediaItem(MediaInfo::Art::document), Category::files},
        {secret, std::nullopt},
    };
    for (const auto& [item, expected] : cases) EXPECT_EQ(StorageBreakdown::category(item), expected);

    for (Category category : StorageBreakdown::allCategories)
        EXPECT_EQ(StorageBreakdown::categoryFromRawValue(StorageBreakdown::rawValue(category)), category);
    EXPECT_EQ(StorageBreakdown::categoryFromRawValue("Images"), std::nullopt);
}

TEST(StorageBreakdown, SumsPerCategoryLargestFirstWithTiesInCategoryOrder) {
    const ClipItem file = mediaItem(MediaInfo::Art::document), image = mediaItem(MediaInfo::Art::photo);
    const ClipItem text1 = textItem("1", 1), text2 = textItem("2", 2), unsized = textItem("3", 3);
    const ClipItem zero{.content = ClipContent::link("https://example.org")};
    const ClipItem secret{.content = ClipContent::secret(Secret{.maskedLabel = "•", .value = "x"})};
    const std::unordered_map<Uuid, std::int64_t> sizes = {{file.id, 1000}, {image.id, 1000}, {text1.id, 1500},
                                                          {text2.id, 700}, {zero.id, 0},     {secret.id, 9000}};

    const StorageBreakdown breakdown({file, text1, secret, image, zero, unsized, text2}, sizes);
    EXPECT_THAT(breakdown.segments, ElementsAre(StorageBreakdown::Segment{Category::text, 2200},
                                                StorageBreakdown::Segment{Category::images, 1000},
                                                StorageBreakdown::Segment{Category::files, 1000}));
    EXPECT_EQ(breakdown.totalBytes(), 4200);

    const StorageBreakdown secretsOnly({secret}, sizes);
    EXPECT_TRUE(secretsOnly.segments.empty());
    EXPECT_EQ(secretsOnly.totalBytes(), 0);
}

TEST(StorageSpace, IsLowBelowOneGigabyteOrAfterAFullDisk) {
    EXPECT_FALSE(StorageSpace::isLow(std::nullopt, false));
    EXPECT_TRUE(StorageSpace::isLow(999'999'999, false));
    EXPECT_FALSE(StorageSpace::isLow(1'000'000'000, false));
    for (std::optional<std::int64_t> available : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{1},
                                                  std::optional<std::int64_t>{1'000'000'000'000}})
        EXPECT_TRUE(StorageSpace::isLow(available, true));
}

}  // namespace
