// The maintenance loop and protected items: expiry, placeholder lifetime, the end of a pause, the hourly pass and
// the screen-lock wipe.
#include "core/model/ItemJson.h"
#include "tests/app/base/history/HistoryTesting.h"

#include <QSignalSpy>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Runs the maintenance loop on a clock that moves only when a test advances it. The fixture builds
// a history without a store and starts the loop; each test then adds items dated relative to that
// clock, moves it to just before and just onto a deadline, and compares the list and its version
// counter. The loop reads the retention through a callback, so a test can change it between
// passes.
class MaintenanceTest : public HistoryTest {
protected:
    MaintenanceTest() {
        makeHistory(false);
        // retentionDays already holds 10 here, because member initializers run before the
        // constructor body. The lambda reads the field at each call, not a copy of it.
        history->startMaintenance([this] { return retentionDays; });
    }

    Date ago(double seconds) const { return time.now() - seconds; }

    int retentionDays = 10;
};

TEST_F(MaintenanceTest, ProtectedItemIsWipedWhenDueAndDroppedAnHourLater) {
    history->add(textItem("plain", ago(5)));
    const ClipItem secret = history->add(secretItem("hunter2", time.now(), time.now() + 90));
    const Date due = time.now() + 90;

    // Taken after both adds, so that only writes made by the loop count.
    std::int64_t version = history->version();
    advance(Seconds(89));
    EXPECT_EQ(history->version(), version) << "quiet ticks write nothing";
    EXPECT_FALSE(history->item(secret.id)->isExpired());

    advance(Seconds(1));
    const ClipItem wiped = *history->item(secret.id);
    EXPECT_EQ(history->version(), version + 2) << "the removal pass and the wipe";
    EXPECT_EQ(wiped.expiredAt, due);
    EXPECT_EQ(wiped.removal, SecretRemoval::expired);
    EXPECT_EQ(wiped.content.asSecret()->value, "");
    EXPECT_FALSE(wiped.expiresAt);

    // The hour runs from the wipe, not from the copy: 3599 seconds after it the emptied item is
    // still listed, at 3600 it is gone.
    advance(Seconds(3599));
    EXPECT_TRUE(history->item(secret.id));
    advance(Seconds(1));
    EXPECT_FALSE(history->item(secret.id));
    EXPECT_EQ(history->items().size(), 1u);
}

TEST_F(MaintenanceTest, NotSavedPlaceholderLastsAnHour) {
    const ClipItem placeholder =
        ClipItem::notSavedPlaceholder(false, 20'000'000, std::nullopt, std::nullopt, time.now());
    history->addNotSavedPlaceholder(placeholder);
    advance(Seconds(3599));
    EXPECT_TRUE(history->item(placeholder.id));
    advance(Seconds(1));
    EXPECT_FALSE(history->item(placeholder.id));
}

TEST_F(MaintenanceTest, PauseEndsInTheFirstTickAtItsTime) {
    QSignalSpy pausedSpy(history.get(), &ClipHistory::pausedUntilChanged);
    history->setPausedUntil(time.now() + 10);
    advance(Seconds(9));
    EXPECT_TRUE(history->isPaused());
    EXPECT_TRUE(history->pausedUntil());
    advance(Seconds(1));
    EXPECT_FALSE(history->pausedUntil());
    // One signal for setting the pause and one for its end.
    EXPECT_EQ(pausedSpy.count(), 2);
}

TEST_F(MaintenanceTest, HourlyPassPurgesByTheRetentionReadEachHour) {
    history->add(textItem("eleven days", ago(11 * 86400)));
    history->add(textItem("two days", ago(2 * 86400)));
    history->add(textItem("today", ago(60)));

    advance(Seconds(3600));
    EXPECT_EQ(history->items().size(), 3u) << "not before the first tick past the hour";
    // The pass needs more than an hour since the last one: with the loop started at 0 it runs at
    // 3601, not at 3600. The next is therefore still outstanding at 7201 and runs at 7202.
    advance(Seconds(1));
    EXPECT_EQ(history->items().size(), 2u);

    // Changing the value purges nothing by itself; the two-day-old item stays until the next pass
    // reads it.
    retentionDays = 1;
    advance(Seconds(3600));
    EXPECT_EQ(history->items().size(), 2u);
    advance(Seconds(1));
    EXPECT_EQ(history->items().size(), 1u);
    EXPECT_EQ(history->items().front().title(), "today");
}

TEST_F(MaintenanceTest, ScreenLockWipesEveryProtectedItemAndWritesOncePerItem) {
    const ClipItem first = history->add(textItem("first", ago(3)));
    const ClipItem secret = history->add(secretItem("hunter2", ago(2), time.now() + 90));
    const ClipItem last = history->add(imageItem("pic", ago(1)));

    const std::int64_t version = history->version();
    history->removeSecrets();
    // Three items give three writes, although only the protected one changes.
    EXPECT_EQ(history->version(), version + 3);
    EXPECT_EQ(*history->item(first.id), first);
    EXPECT_EQ(*history->item(last.id), last);
    EXPECT_EQ(history->item(secret.id)->removal, SecretRemoval::locked);
    EXPECT_EQ(history->item(secret.id)->expiredAt, time.now());
    EXPECT_EQ(history->item(secret.id)->content.asSecret()->value, "");

    history->clear();
    const std::int64_t empty = history->version();
    history->removeSecrets();
    EXPECT_EQ(history->version(), empty);
}

TEST_F(MaintenanceTest, IdleLoopSleepsUntilSomethingFallsDue) {
    history->add(textItem("plain", ago(5)));
    const std::size_t before = time.firedCount();
    // Ten minutes without a single timer firing: the loop waits for its next deadline and does not
    // wake every second.
    advance(Seconds(600));
    EXPECT_EQ(time.firedCount(), before) << "nothing is due before the hourly pass";

    // A protected item copied while the loop sleeps is still wiped at its time.
    const ClipItem secret = history->add(secretItem("hunter2", time.now(), time.now() + 30));
    advance(Seconds(29));
    EXPECT_FALSE(history->item(secret.id)->isExpired());
    advance(Seconds(1));
    EXPECT_TRUE(history->item(secret.id)->isExpired());
    // A loop ticking each second would have fired about thirty times by now.
    EXPECT_LE(time.firedCount(), before + 2);
}

TEST_F(MaintenanceTest, RestartingMaintenanceKeepsOneLoop) {
    history->startMaintenance([] { return 10; });
    history->startMaintenance([] { return 10; });
    // The constructor started the loop too, so this is the third start, and each one must replace
    // the timer before it.
    EXPECT_EQ(time.pendingCount(), 1u);
    // Goes past the hourly pass, so that the timer armed after a pass is counted as well.
    advance(Seconds(3605));
    EXPECT_EQ(time.pendingCount(), 1u);
}

}  // namespace
