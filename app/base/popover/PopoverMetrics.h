#pragma once

#include "core/settings/PopoverSize.h"

#include <QSizeF>

namespace vanto {

// The size set of the panel, in logical pixels.
struct PopoverMetrics {
    qreal panelWidth = 300;
    QSizeF thumbnailSize{104, 68};
    qreal listHeight = 294.5;
    qreal maxHeight = 620;
    int lines = 1;
    int selectedLines = 3;

    // The same in both size sets; the model counts them too, in the room the tag suggestions take.
    static constexpr qreal panelPadding = 12;
    static constexpr qreal fieldHeight = 36;

    // The width inside the panel's padding.
    qreal contentWidth() const { return panelWidth - 24; }

    static PopoverMetrics standard() { return {}; }
    static PopoverMetrics large() { return {400, {136, 88}, 540, 820, 2, 5}; }
    static PopoverMetrics of(PopoverSize size) { return size == PopoverSize::large ? large() : standard(); }

    friend bool operator==(const PopoverMetrics&, const PopoverMetrics&) = default;
};

}  // namespace vanto
