// The history over a file that another program holds locked (a real second connection): copies made before, during
// and after the lock all reach the file, the saved history loads once the file can be read, the user is told
// meanwhile, and a quit under the lock waits for it once, and no longer.
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/support/HeldLock.h"

#include <chrono>

using namespace vanto;
using namespace vanto::testing;
using namespace std::chrono_literals;

namespace {

enum class Hold { halfASecond, tenSeconds, untilReleased };

struct LockCase {
    HeldLock::Kind kind;
    Hold hold;
};

std::string caseName(const ::testing::TestParamInfo<LockCase>& info) {
    const char* kinds[] = {"Transaction", "ExclusiveMode"};
    const char* holds[] = {"HalfASecond", "TenSeconds", "UntilReleased"};
    return std::string(kinds[static_cast<int>(info.param.kind)]) + holds[static_cast<int>(info.param.hold)];
}

class LockedFileTest : public RunningHistoryTest {};

class LockHoldTest : public LockedFileTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockHoldTest, EveryCopyMadeBeforeDuringAndAfterTheLockIsKept) {
    const auto [kind, hold] = GetParam();
    // An earlier session saved four copies.
    start();
    copies("before", 4);
    settle();
    stop();

    // The next start meets the lock; five copies come while it holds.
    std::optional<HeldLock> lock(std::in_place, databasePath, kind);
    if (hold == Hold::halfASecond) lock->releaseAfter(500ms);
    bool isRunning = false;
    start([&] { isRunning = true; });
    copies("during", 5);
    settle();
    EXPECT_TRUE(isRunning) << "start-up goes on while the file is locked";
    if (hold != Hold::halfASecond) {
        EXPECT_EQ(history->storeWait(), ClipHistory::StoreWait::fileLocked);
        EXPECT_EQ(log.count("The history file is locked by another program: SQLite error 5: "), 1);
        // Held for writing, the file can still be read.
        EXPECT_EQ(history->isSavedHistoryPending(), kind == HeldLock::Kind::exclusiveMode);
        EXPECT_EQ(history->items().size(), kind == HeldLock::Kind::exclusiveMode ? 5u : 9u);
    }
    if (hold == Hold::tenSeconds) advance(Seconds(10));
    if (hold == Hold::untilReleased) {
        // Tried again a minute apart at most, each attempt waiting for the lock: nothing is lost meanwhile.
        for (int i = 0; i < 3; ++i) {
            time.advance(WriteQueue::longestRetry);
            settle();
        }
        EXPECT_EQ(history->storeWait(), ClipHistory::StoreWait::fileLocked);
        EXPECT_EQ(log.count("The history file is locked by another program: "), 1) << "said once";
    }
    lock.reset();
    copies("after", 4);
    advance(WriteQueue::longestRetry);
    EXPECT_EQ(history->storeWait(), ClipHistory::StoreWait::none);
    EXPECT_FALSE(history->isSavedHistoryPending());
    EXPECT_EQ(history->items().size(), 13u);

    // After a restart: all thirteen, by copy date.
    stop();
    start();
    settle();
    std::vector<std::string> expected;
    for (const auto& [name, count] : {std::pair{"after", 4}, {"during", 5}, {"before", 4}})
        for (int i = count - 1; i >= 0; --i) expected.push_back(name + std::string(" ") + std::to_string(i));
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(log.count("Saving failed: "), 0);
    EXPECT_EQ(log.count("Loading history failed: "), 0);
}

// Quitting waits for a lock once, as long as any statement does, and no longer: copies still waiting then are
// lost, and the log and the next start say how many; a lock gone by then costs nothing.
TEST_F(LockedFileTest, AQuitUnderTheLockMakesOneLastAttempt) {
    start();
    settle();
    std::optional<HeldLock> lock(std::in_place, databasePath, HeldLock::Kind::transaction);
    copies("lost", 3);
    settle();
    ASSERT_EQ(history->storeWait(), ClipHistory::StoreWait::fileLocked);
    quit();
    EXPECT_EQ(log.count("Quitting with 3 copies not saved: the history file is still locked by another program"), 1);

    start();
    EXPECT_EQ(history->unsavedAtLastQuit(), 3);
    EXPECT_FALSE(defaults.value(ClipHistory::unsavedCopiesKey)) << "told once";
    copies("kept", 2);
    settle();
    ASSERT_EQ(history->storeWait(), ClipHistory::StoreWait::fileLocked);
    // Released before the next attempt was due.
    lock.reset();
    quit();
    EXPECT_EQ(log.count("Quitting with "), 1);
    EXPECT_FALSE(defaults.value(ClipHistory::unsavedCopiesKey));

    start();
    settle();
    EXPECT_EQ(titles(), (std::vector<std::string>{"kept 1", "kept 0"}));
}

INSTANTIATE_TEST_SUITE_P(HeldBy, LockHoldTest,
                         ::testing::Values(LockCase{HeldLock::Kind::transaction, Hold::halfASecond},
                                           LockCase{HeldLock::Kind::transaction, Hold::tenSeconds},
                                           LockCase{HeldLock::Kind::transaction, Hold::untilReleased},
                                           LockCase{HeldLock::Kind::exclusiveMode, Hold::halfASecond},
                                           LockCase{HeldLock::Kind::exclusiveMode, Hold::tenSeconds},
                                           LockCase{HeldLock::Kind::exclusiveMode, Hold::untilReleased}),
                         caseName);

}  // namespace
