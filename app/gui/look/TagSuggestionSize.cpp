/*
 * Converts between a number of suggestion rows and the height of the panel that holds them.
 */
#include "app/gui/look/TagSuggestionSize.h"

#include "app/gui/look/Theme.h"

#include <cmath>
#include <limits>

namespace vanto {

qreal TagSuggestionSize::panelHeight(int count) {
    return 2 * Theme::panelPadding + Theme::fieldHeight + gapAbove + listHeight(count) + gapBelow;
}

std::size_t TagSuggestionSize::capacity(qreal maxHeight) {
    if (maxHeight <= 0) return std::numeric_limits<std::size_t>::max();
    // Only whole rows count, and at least one is returned however little room there is; a limit of
    // zero or less means no limit.
    const qreal rows = std::floor((maxHeight - panelHeight(0) + rowHeight) / rowHeight);
    return std::size_t(std::max(rows, 1.0));
}

}  // namespace vanto
