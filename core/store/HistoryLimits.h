#pragma once

#include "core/support/Date.h"
#include "core/support/Uuid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vanto {

// The caps of the history and the rule that picks what goes when one is exceeded.
namespace HistoryLimits {

inline constexpr int maximumItems = 2000;
// 500 MB (decimal); also the full scale of the storage bar.
inline constexpr std::int64_t maximumBytes = 500000000;
// The numbers of days offered for keeping history.
inline constexpr std::array<int, 4> retentionChoices = {1, 3, 7, 10};
inline constexpr int defaultRetentionDays = 10;

// One stored item, as the overflow rule sees it.
struct Entry {
    Uuid id;
    Date copiedAt;
    bool isMedia = false;
    // The stored size as the store measures it.
    std::int64_t byteCount = 0;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// The ids to remove, in the order picked: beyond `maximumItems` the oldest go first; then, while the rest
// exceeds `maximumBytes`, the oldest media item (or, when none is left, the oldest item). Equal copy times keep
// the order given. Pins play no part.
std::vector<Uuid> overflow(const std::vector<Entry>& entries, int maximumItems = HistoryLimits::maximumItems,
                           std::int64_t maximumBytes = HistoryLimits::maximumBytes);

// A stored number of days mapped to the retention choice at or below it; none, less than 1 or more than 9
// give 10.
int clampedRetention(std::optional<std::int64_t> days);

}  // namespace HistoryLimits
}  // namespace vanto
