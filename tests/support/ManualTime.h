#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <memory>
#include <vector>

namespace vanto::testing {

// Virtual time for tests: a clock and a scheduler whose callbacks run only when the test advances time.
class ManualTime : public Clock, public Scheduler {
public:
    explicit ManualTime(Date start = Date{800000000.0}) : m_now(start) {}

    Date now() const override { return m_now; }
    Seconds uptime() const override { return m_uptime; }
    ScheduledCall after(Seconds delay, std::function<void()> callback) override;

    // Moves time forward, running every callback that falls due, in deadline order (ties in scheduling order),
    // each with the clocks at its own deadline. Callbacks scheduled meanwhile run too when they fall due.
    void advance(Seconds duration);
    // Runs callbacks already due (a zero delay) without moving time.
    void runDue() { advance(Seconds(0)); }
    // Moves the wall clock alone, as when the user changes the system time.
    void setWallClock(Date date) { m_now = date; }
    std::size_t pendingCount() const;
    // Callbacks run so far (cancelled ones not counted): the wake-ups a real scheduler would have made.
    std::size_t firedCount() const { return m_fired; }

private:
    struct Entry {
        Seconds deadline;
        unsigned long long sequence;
        std::shared_ptr<ScheduledCall::State> state;
    };
    Date m_now;
    Seconds m_uptime{1000.0};
    unsigned long long m_sequence = 0;
    std::size_t m_fired = 0;
    std::vector<Entry> m_entries;
};

}  // namespace vanto::testing
