#pragma once

#include "app/gui/look/Theme.h"

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <algorithm>
#include <optional>

namespace vanto {

// The rounded outline of every floating panel. A panel lower than twice the radius gets fully rounded ends. The
// panel's outline may carry an arrow on its left or right edge that points at what it was opened for.
struct PanelShape {
    struct Arrow {
        enum class Edge { left, right };
        Edge edge = Edge::left;
        // From the top of the outline's rectangle down to the tip.
        qreal y = 0;
        // How far the tip stands out of the rounded body; the body is that much narrower than the rectangle.
        qreal depth = 8;

        friend bool operator==(const Arrow&, const Arrow&) = default;
    };

    qreal cornerRadius = Theme::panelRadius;
    std::optional<Arrow> arrow = std::nullopt;

    // The radius drawn in `rect`: the corner radius, at most half the rectangle's height.
    qreal radius(const QRectF& rect) const { return std::min(cornerRadius, rect.height() / 2); }
    // The rounded part of the outline: `rect` without the arrow's depth.
    QRectF body(const QRectF& rect) const;
    // Clockwise from the top edge, with circular corners and the arrow, if any.
    QPainterPath path(const QRectF& rect) const;
    // The pixels whose centres lie inside the outline, for window masks and input shapes: logical pixels, or device
    // pixels at `scale` device pixels to a logical one.
    QRegion region(const QRectF& rect, qreal scale = 1) const;

    friend bool operator==(const PanelShape&, const PanelShape&) = default;
};

}  // namespace vanto
