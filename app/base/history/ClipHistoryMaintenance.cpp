// Protected items: expiry, the screen-lock wipe, the records kept across a quit; and the maintenance loop.
#include "app/base/history/ClipHistory.h"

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
    return reference && now - *reference >= ClipHistory::expiredPlaceholderLifetime;
}

bool isDue(const ClipItem& item, Date now) {
    return item.expiresAt.value_or(Date{std::numeric_limits<double>::infinity()}) <= now;
}

}  // namespace

void ClipHistory::startMaintenance(std::function<int()> retentionDays) {
    m_maintenance.cancel();
    m_retentionDays = std::move(retentionDays);
    m_lastHourlyPass = m_clock.uptime();
    scheduleMaintenanceTick(++m_maintenanceGeneration);
}

void ClipHistory::scheduleMaintenanceTick(std::uint64_t generation) {
    // A later start replaces this loop; its pending limit check must not start a second one.
    if (generation != m_maintenanceGeneration) return;
    m_maintenance.cancel();
    const Seconds delay = nextMaintenanceDelay();
    m_maintenanceDue = m_clock.uptime() + delay;
    m_maintenance = m_scheduler.after(delay, [this, generation] { maintenanceTick(generation); });
}

// The loop sleeps until something falls due (an expiry, a placeholder's end, the end of a pause, the hourly pass),
// so that an idle machine is not woken each second; never sooner than one interval, as a loop that ticked would.
Seconds ClipHistory::nextMaintenanceDelay() const {
    const Date now = m_clock.now();
    double wait = (m_lastHourlyPass + hourlyPassInterval + maintenanceInterval - m_clock.uptime()).count();
    const auto until = [&](std::optional<Date> date) {
        if (date) wait = std::min(wait, *date - now);
    };
    for (const ClipItem& item : items()) {
        until(item.expiresAt);
        if (const std::optional<Date> reference = placeholderAgeReference(item))
            until(*reference + expiredPlaceholderLifetime);
    }
    until(m_pausedUntil);
    return Seconds(std::max(wait, maintenanceInterval.count()));
}

void ClipHistory::maintenanceMayBeDueSooner() {
    // Not started, or inside the hourly pass, which schedules the next tick when it ends.
    if (!m_maintenance.isPending()) return;
    if (m_clock.uptime() + nextMaintenanceDelay() < m_maintenanceDue) scheduleMaintenanceTick(m_maintenanceGeneration);
}

void ClipHistory::maintenanceTick(std::uint64_t generation) {
    const Date now = m_clock.now();
    removeExpired(now);
    if (m_pausedUntil && *m_pausedUntil <= now) setPausedUntil(std::nullopt);

    if (m_clock.uptime() - m_lastHourlyPass > hourlyPassInterval) {
        m_lastHourlyPass = m_clock.uptime();
        checkDiskSpace();
        purge(m_retentionDays());
        // The next tick sleeps from the end of the pass.
        enforceLimits([this, generation] { scheduleMaintenanceTick(generation); });
        return;
    }
    scheduleMaintenanceTick(generation);
}

void ClipHistory::removeExpired(Date now) {
    const bool hasStale =
        std::any_of(items().begin(), items().end(), [&](const ClipItem& item) { return isStale(item, now); });
    const bool hasDue =
        std::any_of(items().begin(), items().end(), [&](const ClipItem& item) { return isDue(item, now); });
    if (!hasStale && !hasDue) return;

    writeItems([&](std::vector<ClipItem>& items) {
        std::erase_if(items, [&](const ClipItem& item) { return isStale(item, now); });
    });
    for (std::size_t index = 0; index < items().size(); ++index)
        if (isDue(items()[index], now))
            writeItems([&](std::vector<ClipItem>& items) { items[index].wipeSecret(now, SecretRemoval::expired); });
}

void ClipHistory::removeSecrets() {
    const Date now = m_clock.now();
    for (std::size_t index = 0; index < items().size(); ++index)
        writeItems([&](std::vector<ClipItem>& items) { items[index].wipeSecret(now, SecretRemoval::locked); });
}

void ClipHistory::saveRemovedSecrets(Defaults& defaults) const {
    RemovedSecretRecords::save(defaults, items(), m_clock);
}

void ClipHistory::scrubRemovedSecrets(Defaults& defaults) {
    RemovedSecretRecords::scrub(defaults);
}

}  // namespace vanto
