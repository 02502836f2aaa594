#pragma once

#include "core/support/Scheduler.h"

#include <QSocketNotifier>

#include <chrono>
#include <memory>
#include <set>

namespace vanto {

// The application's Scheduler: one timerfd of CLOCK_BOOTTIME, armed for the earliest deadline, wakes the event
// loop of the thread that made the scheduler, so a deadline that passes while the machine sleeps fires at
// wake-up. Callbacks run on that thread in deadline order (ties in the order they were scheduled); after() is
// called on that thread too. What the callbacks asked of the X server is sent once they have run.
class TimerFdScheduler : public Scheduler {
public:
    // Throws std::system_error when the system gives no timer.
    TimerFdScheduler();
    ~TimerFdScheduler() override;
    TimerFdScheduler(const TimerFdScheduler&) = delete;
    TimerFdScheduler& operator=(const TimerFdScheduler&) = delete;

    ScheduledCall after(Seconds delay, std::function<void()> callback) override;

private:
    struct Entry {
        std::chrono::nanoseconds deadline;
        unsigned long long sequence;
        std::shared_ptr<ScheduledCall::State> state;

        bool operator<(const Entry& other) const {
            return deadline != other.deadline ? deadline < other.deadline : sequence < other.sequence;
        }
    };

    void runDue();
    void arm();
    static void flushWindowSystem();

    int m_fd;
    QSocketNotifier m_notifier;
    unsigned long long m_sequence = 0;
    std::set<Entry> m_entries;
};

}  // namespace vanto
