#include "app/base/history/HistoryMaintenance.h"

#include <algorithm>
#include <limits>

namespace vanto {

namespace {

// When the item became a placeholder, for the placeholders' lifetime.
std::optional<Date> placeholderAgeReference(const ClipItem& item) {
    if (item.expiredAt) return item.expiredAt;
    if (item.notSaved) return item.copiedAt;
    return std::nullopt;
}

bool isStale(const ClipItem& item, Date now) {
    const std::optional<Date> reference = placeholderAgeReference(item);
    return reference && now - *reference >= HistoryMaintenance::placeholderLifetime;
}

bool isDue(const ClipItem& item, Date now) {
    return item.expiresAt.value_or(Date{std::numeric_limits<double>::infinity()}) <= now;
}

}  // namespace

HistoryMaintenance::HistoryMaintenance(Clock& clock, Scheduler& scheduler, HistoryList& list, Tasks tasks)
    : m_clock(clock), m_scheduler(scheduler), m_list(list), m_tasks(std::move(tasks)) {}

HistoryMaintenance::~HistoryMaintenance() {
    m_tick.cancel();
}

void HistoryMaintenance::start(std::function<int()> retentionDays) {
    m_tick.cancel();
    m_retentionDays = std::move(retentionDays);
    m_lastHourlyPass = m_clock.uptime();
    scheduleTick(++m_generation);
}

void HistoryMaintenance::scheduleTick(std::uint64_t generation) {
    // A later start replaces this loop; its pending limit check must not start a second one.
    if (generation != m_generation) return;
    m_tick.cancel();
    const Seconds delay = nextDelay();
    m_due = m_clock.uptime() + delay;
    m_tick = m_scheduler.after(delay, [this, generation] { tick(generation); });
}

// The loop sleeps until something falls due (an expiry, a placeholder's end, the end of a pause, the hourly pass),
// so that an idle machine is not woken each second; never sooner than one interval, as a loop that ticked would.
Seconds HistoryMaintenance::nextDelay() const {
    const Date now = m_clock.now();
    double wait = (m_lastHourlyPass + hourlyPassInterval + interval - m_clock.uptime()).count();
    const auto until = [&](std::optional<Date> date) {
        if (date) wait = std::min(wait, *date - now);
    };
    for (const ClipItem& item : m_list.items()) {
        until(item.expiresAt);
        if (const std::optional<Date> reference = placeholderAgeReference(item))
            until(*reference + HistoryMaintenance::placeholderLifetime);
    }
    until(m_tasks.pausedUntil());
    return Seconds(std::max(wait, interval.count()));
}

void HistoryMaintenance::mayBeDueSooner() {
    // Not started, or inside the hourly pass, which schedules the next tick when it ends.
    if (!m_tick.isPending()) return;
    if (m_clock.uptime() + nextDelay() < m_due) scheduleTick(m_generation);
}

void HistoryMaintenance::tick(std::uint64_t generation) {
    const Date now = m_clock.now();
    removeExpired(now);
    if (const std::optional<Date> pausedUntil = m_tasks.pausedUntil(); pausedUntil && *pausedUntil <= now)
        m_tasks.endPause();

    if (m_clock.uptime() - m_lastHourlyPass > hourlyPassInterval) {
        m_lastHourlyPass = m_clock.uptime();
        // The next tick sleeps from the end of the pass.
        m_tasks.hourlyPass(m_retentionDays(), [this, generation] { scheduleTick(generation); });
        return;
    }
    scheduleTick(generation);
}

void HistoryMaintenance::removeExpired(Date now) {
    // Read before the first write, which may put the list elsewhere.
    const std::vector<ClipItem>& listed = m_list.items();
    const bool hasStale =
        std::any_of(listed.begin(), listed.end(), [&](const ClipItem& item) { return isStale(item, now); });
    const bool hasDue =
        std::any_of(listed.begin(), listed.end(), [&](const ClipItem& item) { return isDue(item, now); });
    if (!hasStale && !hasDue) return;

    m_list.writeItems([&](std::vector<ClipItem>& items) {
        std::erase_if(items, [&](const ClipItem& item) { return isStale(item, now); });
    });
    for (std::size_t index = 0; index < m_list.items().size(); ++index)
        if (isDue(m_list.items()[index], now))
            m_list.writeItems(
                [&](std::vector<ClipItem>& items) { items[index].wipeSecret(now, SecretRemoval::expired); });
}

void HistoryMaintenance::wipeSecrets() {
    const Date now = m_clock.now();
    for (std::size_t index = 0; index < m_list.items().size(); ++index)
        m_list.writeItems([&](std::vector<ClipItem>& items) { items[index].wipeSecret(now, SecretRemoval::locked); });
}

}  // namespace vanto
