/*
 * Checks scheduled calls against a clock that moves only when a test advances it, so the results
 * do not depend on real time.
 */
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

#include <string>

using namespace vanto;
using vanto::testing::ManualTime;

TEST(Scheduler, RunsDueCallbacksInDeadlineOrderWithTheClockAtEachDeadline) {
    ManualTime time;
    const Date start = time.now();
    std::string order;
    std::vector<double> seenAt;
    time.after(Seconds(2), [&] { order += "b"; seenAt.push_back(time.now() - start); });
    time.after(Seconds(1), [&] { order += "a"; seenAt.push_back(time.now() - start); });
    // Shares its deadline with "b" and was added later, so it runs after it. The handles of these
    // calls are dropped, which does not cancel them.
    time.after(Seconds(2), [&] { order += "c"; });
    time.advance(Seconds(1.5));
    EXPECT_EQ(order, "a");
    // Moves from 1.5 to 11.5. The callbacks due at 2 see the clock at 2, not at the end of the
    // step.
    time.advance(Seconds(10));
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(seenAt, (std::vector<double>{1.0, 2.0}));
    EXPECT_DOUBLE_EQ(time.now() - start, 11.5);
}

TEST(Scheduler, CancelledCallsNeverRun) {
    ManualTime time;
    bool ran = false;
    ScheduledCall call = time.after(Seconds(1), [&] { ran = true; });
    EXPECT_TRUE(call.isPending());
    call.cancel();
    EXPECT_FALSE(call.isPending());
    time.advance(Seconds(5));
    EXPECT_FALSE(ran);
}

TEST(Scheduler, RepeatingCallRunsEveryIntervalUntilCancelledEvenFromItsOwnCallback) {
    ManualTime time;
    int runs = 0;
    // Declared before it is assigned because the callback refers to it in order to cancel it.
    RepeatingCall loop;
    loop = RepeatingCall(time, Seconds(1), [&] {
        if (++runs == 3) loop.cancel();
    });
    time.advance(Seconds(10));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(time.pendingCount(), 0u);
}
