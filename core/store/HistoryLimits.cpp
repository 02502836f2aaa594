#include "core/store/HistoryLimits.h"

#include <algorithm>
#include <iterator>

namespace vanto::HistoryLimits {

std::vector<Uuid> overflow(const std::vector<Entry>& entries, int maximumItems, std::int64_t maximumBytes) {
    std::vector<Entry> working = entries;
    std::stable_sort(working.begin(), working.end(),
                     [](const Entry& a, const Entry& b) { return a.copiedAt < b.copiedAt; });

    std::vector<Uuid> removed;
    const auto cap = static_cast<std::size_t>(std::max(maximumItems, 0));
    if (working.size() > cap) {
        const auto excess = static_cast<std::ptrdiff_t>(working.size() - cap);
        std::transform(working.begin(), working.begin() + excess, std::back_inserter(removed),
                       [](const Entry& entry) { return entry.id; });
        working.erase(working.begin(), working.begin() + excess);
    }

    std::int64_t total = 0;
    for (const Entry& entry : working) total += entry.byteCount;
    while (total > maximumBytes && !working.empty()) {
        auto victim = std::find_if(working.begin(), working.end(), [](const Entry& entry) { return entry.isMedia; });
        if (victim == working.end()) victim = working.begin();
        total -= victim->byteCount;
        removed.push_back(victim->id);
        working.erase(victim);
    }
    return removed;
}

int clampedRetention(std::optional<std::int64_t> days) {
    if (!days || *days < 1 || *days > 9) return 10;
    if (*days >= 7) return 7;
    if (*days >= 3) return 3;
    return 1;
}

}  // namespace vanto::HistoryLimits
