#pragma once

#include "core/model/ClipItem.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vanto {

class ClipHistory;

// The history's upkeep over time: protected items are wiped when their lifetime runs out (or the screen locks),
// placeholders leave after ClipHistory::expiredPlaceholderLifetime, a past pause ends, and every hour the disk is
// checked, the history purged by age and held to its limits. Main thread only.
class HistoryMaintenance {
public:
    // Writes the history's list in place, as a whole.
    using ItemsWriter = std::function<void(const std::function<void(std::vector<ClipItem>&)>&)>;

    // `clock`, `scheduler` and `history` must outlive it; the list is written through `writeItems` only. Starts
    // nothing.
    HistoryMaintenance(Clock& clock, Scheduler& scheduler, ClipHistory& history, ItemsWriter writeItems);
    // Nothing runs after the history is gone.
    ~HistoryMaintenance();
    HistoryMaintenance(const HistoryMaintenance&) = delete;
    HistoryMaintenance& operator=(const HistoryMaintenance&) = delete;

    // Starts the loop, replacing one started before; the hourly pass purges by `retentionDays()`.
    void start(std::function<int()> retentionDays);
    // Wakes the loop sooner when a change brings a deadline before its next tick.
    void mayBeDueSooner();
    // Screen lock: wipes every protected item.
    void wipeSecrets();

private:
    void scheduleTick(std::uint64_t generation);
    Seconds nextDelay() const;
    void tick(std::uint64_t generation);
    void removeExpired(Date now);

    Clock& m_clock;
    Scheduler& m_scheduler;
    ClipHistory& m_history;
    ItemsWriter m_writeItems;

    ScheduledCall m_tick;
    std::uint64_t m_generation = 0;
    std::function<int()> m_retentionDays;
    Seconds m_lastHourlyPass{0.0};
    Seconds m_due{0.0};
};

}  // namespace vanto
