#pragma once

#include "app/base/popover/PopoverMetrics.h"

#include <QPointF>
#include <QRectF>

namespace vanto {

// Where the panel opens. Coordinates are global with the origin at the bottom-left corner of the primary screen and
// y growing upward (the placement rules are written that way); the panel converts them to Qt's once, at the edge.
struct Placement {
    // On which side of the anchor the panel opens.
    enum class Arrow {
        leading,   // the panel lies right of its anchor, its arrow on its left edge
        trailing,  // the panel lies left of its anchor, its arrow on its right edge
        none,      // centred on a screen
    };

    // Top-left corner of the panel's outer frame.
    QPointF topLeft;
    Arrow arrow = Arrow::none;
    // From the panel's top edge down to the arrow tip; 0 without an arrow.
    qreal arrowY = 0;
    qreal maxHeight = 0;
    // The caret rectangle, or a zero-size rectangle at the pointer or at the centre of a screen.
    QRectF anchorRect;
    PopoverMetrics metrics = PopoverMetrics::standard();

    friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace vanto
