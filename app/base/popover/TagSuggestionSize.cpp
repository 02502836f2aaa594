/*
 * Works out the panel's height for a number of suggestions and, the other way round, how many
 * suggestions fit a height.
 */
#include "app/base/popover/TagSuggestionSize.h"

#include "app/base/popover/PopoverMetrics.h"

#include <cmath>
#include <limits>

namespace vanto {

qreal TagSuggestionSize::panelHeight(int count) {
    return 2 * PopoverMetrics::panelPadding + PopoverMetrics::fieldHeight + gapAbove + listHeight(count) + gapBelow;
}

std::size_t TagSuggestionSize::capacity(qreal maxHeight) {
    if (maxHeight <= 0) return std::numeric_limits<std::size_t>::max();
    // panelHeight(0) already includes one row, hence the row added back: 50 to spare gives
    // floor(72 / 22) = 3.
    const qreal rows = std::floor((maxHeight - panelHeight(0) + rowHeight) / rowHeight);
    return std::size_t(std::max(rows, 1.0));
}

}  // namespace vanto
