// What a session could not write, as the settings keep it for the next start: bounded by the history's count limit
// however large the entry that was read.
#include "app/base/history/UnwrittenRecord.h"
#include "core/store/HistoryLimits.h"
#include "platform/fake/FakeDefaults.h"

#include <gtest/gtest.h>

using namespace vanto;

namespace {

DefaultsValue idList(const std::vector<Uuid>& ids, bool everything = false) {
    DefaultsArray texts;
    for (const Uuid& id : ids) texts.push_back(DefaultsValue{id.text()});
    return DefaultsValue{
        DefaultsDictionary{{"everything", DefaultsValue{everything}}, {"ids", DefaultsValue{std::move(texts)}}}};
}

std::vector<Uuid> freshIds(std::size_t count) {
    std::vector<Uuid> ids(count);
    for (Uuid& id : ids) id = Uuid::random();
    return ids;
}

TEST(UnwrittenRecord, ACountIsToldOnlyWhenASessionCouldHaveLeftIt) {
    constexpr std::int64_t limit = HistoryLimits::maximumItems;
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 1},  {limit, limit}, {0, 0},
                                                           {-3, 0}, {limit + 1, 0}, {9223372036854775807, 0}};
    for (const auto& [stored, told] : cases) {
        FakeDefaults defaults;
        defaults.set(UnwrittenRecord::unsavedCopiesKey, DefaultsValue{stored});
        EXPECT_EQ(UnwrittenRecord::read(defaults).unsavedCopies, told) << stored;
    }
    FakeDefaults defaults;
    defaults.set(UnwrittenRecord::unsavedCopiesKey, DefaultsValue{std::string("12")});
    EXPECT_EQ(UnwrittenRecord::read(defaults).unsavedCopies, 0);
}

TEST(UnwrittenRecord, OfManyIdsTheFirstDeletionsUpToTheLimitAreKept) {
    const std::vector<Uuid> ids = freshIds(100'000);
    FakeDefaults defaults;
    defaults.set(UnwrittenRecord::unmadeDeletionsKey, idList(ids));
    const UnwrittenRecord::Contents read = UnwrittenRecord::read(defaults);
    ASSERT_TRUE(read.deletions);
    EXPECT_EQ(read.deletions->ids, std::vector<Uuid>(ids.begin(), ids.begin() + HistoryLimits::maximumItems));

    // Written back as kept.
    UnwrittenRecord::write(defaults, read);
    EXPECT_EQ(UnwrittenRecord::read(defaults), read);
}

TEST(UnwrittenRecord, WritesEachIdOnceAndNothingWhenNothingWaits) {
    const std::vector<Uuid> ids = freshIds(3);
    FakeDefaults defaults;
    UnwrittenRecord::write(
        defaults, {.unsavedCopies = 2, .deletions = WriteQueue::Deletion{.ids = {ids[0], ids[1], ids[0], ids[2]}}});
    EXPECT_EQ(UnwrittenRecord::read(defaults),
              (UnwrittenRecord::Contents{.unsavedCopies = 2, .deletions = WriteQueue::Deletion{.ids = ids}}));

    UnwrittenRecord::write(defaults, {});
    EXPECT_FALSE(defaults.value(UnwrittenRecord::unsavedCopiesKey));
    EXPECT_FALSE(defaults.value(UnwrittenRecord::unmadeDeletionsKey));

    // Everything deleted: no list of ids is needed.
    defaults.set(UnwrittenRecord::unmadeDeletionsKey, idList(ids, true));
    EXPECT_EQ(UnwrittenRecord::read(defaults).deletions, (WriteQueue::Deletion{.ids = {}, .isEverything = true}));
}

}  // namespace
