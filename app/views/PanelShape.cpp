#include "app/views/PanelShape.h"

#include <QPolygonF>

namespace vanto {

QPainterPath PanelShape::path(const QRectF& rect) const {
    const qreal r = radius(rect);
    const qreal d = 2 * r;
    QPainterPath path;
    path.moveTo(rect.left() + r, rect.top());
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(rect.right() - d, rect.top(), d, d, 90, -90);
    path.lineTo(rect.right(), rect.bottom() - r);
    path.arcTo(rect.right() - d, rect.bottom() - d, d, d, 0, -90);
    path.lineTo(rect.left() + r, rect.bottom());
    path.arcTo(rect.left(), rect.bottom() - d, d, d, 270, -90);
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(rect.left(), rect.top(), d, d, 180, -90);
    path.closeSubpath();
    return path;
}

QRegion PanelShape::region(const QRectF& rect) const {
    return QRegion(path(rect).toFillPolygon().toPolygon());
}

}  // namespace vanto
