#pragma once

#include "app/base/history/HistoryList.h"
#include "core/model/ClipItem.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vanto {

// The history's upkeep over time: protected items are wiped when their lifetime runs out (or the screen locks),
// placeholders leave after placeholderLifetime, a past pause ends, and every hour the disk is checked, the history
// purged by age and held to its limits. Main thread only.
class HistoryMaintenance {
public:
    // How long placeholders stay listed.
    static constexpr double placeholderLifetime = 3600.0;
    // The loop never wakes sooner than this after its last tick.
    static constexpr Seconds interval{1.0};
    static constexpr Seconds hourlyPassInterval{3600.0};

    // What the upkeep asks of the history besides its list.
    struct Tasks {
        // Capture is paused until this date, or not at all.
        std::function<std::optional<Date>()> pausedUntil;
        std::function<void()> endPause;
        // Checks the disk, purges what is older than the days and holds the history to its limits; then `done`.
        std::function<void(int retentionDays, std::function<void()> done)> hourlyPass;
    };

    // `clock`, `scheduler` and `list` must outlive it. Starts nothing.
    HistoryMaintenance(Clock& clock, Scheduler& scheduler, HistoryList& list, Tasks tasks);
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
    HistoryList& m_list;
    Tasks m_tasks;

    ScheduledCall m_tick;
    std::uint64_t m_generation = 0;
    std::function<int()> m_retentionDays;
    Seconds m_lastHourlyPass{0.0};
    Seconds m_due{0.0};
};

}  // namespace vanto
