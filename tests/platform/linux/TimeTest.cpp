// The real time seam. Unlike every other test, these wait for real timers, a few milliseconds each.
#include "platform/linux/SystemClock.h"
#include "platform/linux/TimerFdScheduler.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace vanto;

namespace {

// Runs the event loop until `loop.quit()`; fails after a generous bound instead of hanging.
void runUntilQuit(QEventLoop& loop) {
    bool timedOut = false;
    QTimer::singleShot(10000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    ASSERT_FALSE(timedOut);
}

}  // namespace

TEST(SystemClock, ReadsTheWallClockAsSecondsSince2001AndUptimeFromTheBootClock) {
    SystemClock clock;
    const double expected = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
    EXPECT_NEAR(clock.now().seconds, expected, 1.0);

    // /proc/uptime counts CLOCK_BOOTTIME, suspended time included.
    double procUptime = 0;
    std::ifstream("/proc/uptime") >> procUptime;
    const Seconds first = clock.uptime();
    EXPECT_NEAR(first.count(), procUptime, 1.0);
    EXPECT_LE(first, clock.uptime());
}

TEST(TimerFdScheduler, RunsCallbacksOnItsThreadInDeadlineOrderNeverEarlyAndNeverWhenCancelled) {
    vanto::testing::platformApplication();
    SystemClock clock;
    TimerFdScheduler scheduler;
    QEventLoop loop;
    std::vector<std::string> order;
    bool everyCallOnThisThread = true;
    bool anyEarly = false;

    auto record = [&](std::string name, double delay) {
        const Seconds due = clock.uptime() + Seconds(delay);
        return [&, name, due] {
            order.push_back(name);
            everyCallOnThisThread = everyCallOnThisThread && QThread::currentThread() == loop.thread();
            anyEarly = anyEarly || clock.uptime() < due;
        };
    };
    // Steps of 100 ms so that a slow machine scheduling these calls cannot reorder their deadlines.
    scheduler.after(Seconds(0.4), [&, last = record("400ms", 0.4)] {
        last();
        loop.quit();
    });
    scheduler.after(Seconds(0.2), record("200ms", 0.2));
    scheduler.after(Seconds(0.1), record("100ms", 0.1));
    scheduler.after(Seconds(0.2), record("200ms again", 0.2));
    ScheduledCall cancelled = scheduler.after(Seconds(0.1), record("cancelled", 0.1));
    scheduler.after(Seconds(0), record("now", 0));
    scheduler.after(Seconds(-5), record("past", 0));
    scheduler.after(Seconds(std::nan("")), record("nan", 0));
    ScheduledCall far = scheduler.after(Seconds(1e12), record("far", 0));
    ScheduledCall never = scheduler.after(Seconds(INFINITY), record("never", 0));
    cancelled.cancel();

    runUntilQuit(loop);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "past", "nan", "100ms", "200ms", "200ms again", "400ms"}));
    EXPECT_TRUE(everyCallOnThisThread);
    EXPECT_FALSE(anyEarly);
    EXPECT_TRUE(far.isPending());
    EXPECT_TRUE(never.isPending());
}

TEST(TimerFdScheduler, CallbacksScheduleFurtherCallsAndRepeatingCallsRunUntilCancelled) {
    vanto::testing::platformApplication();
    TimerFdScheduler scheduler;
    QEventLoop loop;
    int runs = 0;
    RepeatingCall repeating;
    repeating = RepeatingCall(scheduler, Seconds(0.001), [&] {
        if (++runs == 3) {
            repeating.cancel();
            // A call scheduled from a callback, after the timer has been re-armed for nothing.
            scheduler.after(Seconds(0.002), [&] { loop.quit(); });
        }
    });
    runUntilQuit(loop);
    EXPECT_EQ(runs, 3);
}
