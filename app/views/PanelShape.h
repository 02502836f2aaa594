#pragma once

#include "app/views/Theme.h"

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include <algorithm>

namespace vanto {

// The rounded outline of every floating panel. A panel lower than twice the radius gets fully rounded ends.
struct PanelShape {
    qreal cornerRadius = Theme::panelRadius;

    // The radius drawn in `rect`: the corner radius, at most half the rectangle's height.
    qreal radius(const QRectF& rect) const { return std::min(cornerRadius, rect.height() / 2); }
    // Clockwise from the top edge, with circular corners.
    QPainterPath path(const QRectF& rect) const;
    // The pixels inside the outline, for window masks and input shapes.
    QRegion region(const QRectF& rect) const;

    friend bool operator==(const PanelShape&, const PanelShape&) = default;
};

}  // namespace vanto
