#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>

namespace vanto {

// The sizes of the floating list of tag suggestions, which the model reads as well to offer no more suggestions
// than the panel shows.
struct TagSuggestionSize {
    static constexpr qreal rowHeight = 22;
    static constexpr qreal headerHeight = 24;
    static constexpr qreal inset = 5;
    // Between the search field and the list, and below the list within the panel.
    static constexpr qreal gapAbove = 4;
    static constexpr qreal gapBelow = 8;

    // The list's height for n suggestions (an empty list keeps one row's room for its message).
    static qreal listHeight(int count) { return std::max(count, 1) * rowHeight + headerHeight + 2 * inset; }
    // The panel's height that holds the list of n suggestions under the search field.
    static qreal panelHeight(int count);
    // How many suggestions a panel of at most `maxHeight` shows whole (at least one); the list does not scroll,
    // so no more are offered. Without a height, no limit.
    static std::size_t capacity(qreal maxHeight);
};

}  // namespace vanto
