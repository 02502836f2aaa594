#include "app/gui/look/PanelShape.h"

#include <QPolygonF>
#include <QTransform>

namespace vanto {

QRectF PanelShape::body(const QRectF& rect) const {
    if (!arrow) return rect;
    return arrow->edge == Arrow::Edge::left ? rect.adjusted(arrow->depth, 0, 0, 0)
                                            : rect.adjusted(0, 0, -arrow->depth, 0);
}

QPainterPath PanelShape::path(const QRectF& rect) const {
    const QRectF inner = body(rect);
    const qreal r = radius(inner);
    const qreal d = 2 * r;
    // The arrow's base is twice its depth wide and stays on the straight part of its edge.
    const qreal half = arrow ? arrow->depth : 0;
    const qreal lowest = inner.top() + r + half;
    const qreal highest = inner.bottom() - r - half;
    const qreal tip =
        arrow ? (lowest <= highest ? std::clamp(rect.top() + arrow->y, lowest, highest) : inner.center().y()) : 0;
    const auto arrowOn = [&](Arrow::Edge edge) { return arrow && arrow->edge == edge; };

    QPainterPath path;
    path.moveTo(inner.left() + r, inner.top());
    path.lineTo(inner.right() - r, inner.top());
    path.arcTo(inner.right() - d, inner.top(), d, d, 90, -90);
    if (arrowOn(Arrow::Edge::right)) {
        path.lineTo(inner.right(), tip - half);
        path.lineTo(rect.right(), tip);
        path.lineTo(inner.right(), tip + half);
    }
    path.lineTo(inner.right(), inner.bottom() - r);
    path.arcTo(inner.right() - d, inner.bottom() - d, d, d, 0, -90);
    path.lineTo(inner.left() + r, inner.bottom());
    path.arcTo(inner.left(), inner.bottom() - d, d, d, 270, -90);
    if (arrowOn(Arrow::Edge::left)) {
        path.lineTo(inner.left(), tip + half);
        path.lineTo(rect.left(), tip);
        path.lineTo(inner.left(), tip - half);
    }
    path.lineTo(inner.left(), inner.top() + r);
    path.arcTo(inner.left(), inner.top(), d, d, 180, -90);
    path.closeSubpath();
    return path;
}

QRegion PanelShape::region(const QRectF& rect, qreal scale) const {
    return QRegion(path(rect).toFillPolygon(QTransform::fromScale(scale, scale)).toPolygon());
}

}  // namespace vanto
