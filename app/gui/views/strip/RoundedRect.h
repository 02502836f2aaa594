#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vanto {

// The outline of a rectangle with corners of the given radius, as the strip's thumbnails clip and fill them.
inline QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

}  // namespace vanto
