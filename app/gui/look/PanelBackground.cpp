#include "app/gui/look/PanelBackground.h"

#include "app/gui/look/ViewEnvironment.h"
#include "platform/InputShape.h"

#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace vanto {

PanelBackground::Variant PanelBackground::variant(const Appearance& appearance) {
    return appearance.reducedTransparency ? Variant::solid : Variant::material;
}

PanelBackground::Border PanelBackground::border(const Theme& theme) {
    if (theme.increasedContrast()) return {theme.secondaryLabel(), 1.5};
    return {theme.separator(), 0.5};
}

std::optional<OuterShadow> PanelBackground::shadow(const Appearance& appearance) const {
    if (variant(appearance) == Variant::solid) return std::nullopt;
    return OuterShadow{shape, 0.3, 12, 6};
}

void PanelBackground::paintBackground(QPainter& painter, const QRectF& outline, const Theme& theme) const {
    if (const auto outer = shadow(theme.appearance())) outer->paint(painter, outline);
    QColor fill = theme.solidBackground();
    if (variant(theme.appearance()) == Variant::material) fill.setAlphaF(float(materialOpacity));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.path(outline), fill);
    painter.restore();
}

void PanelBackground::paintBorder(QPainter& painter, const QRectF& outline, const Theme& theme) const {
    const Border line = border(theme);
    const qreal inset = line.width / 2;
    // A stroke along an outline shrunk by half its width lies just inside the outline.
    PanelShape inner = shape;
    inner.cornerRadius = std::max<qreal>(0, shape.radius(outline) - inset);
    QPen pen(line.color, line.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner.path(outline.adjusted(inset, inset, -inset, -inset)));
    painter.restore();
}

QRegion PanelBackground::insideBorder(const QRectF& outline, const Theme& theme) const {
    const QRectF body = shape.body(outline);
    const qreal radius = shape.radius(body);
    // The line and its antialiased edge, and a pixel for rounding.
    const qreal clear = border(theme).width + 2;
    const auto within = [](const QRectF& rect) {
        return rect.isEmpty() ? QRect() : rect.adjusted(1, 1, -1, -1).toRect();
    };
    return QRegion(within(body.adjusted(clear, radius, -clear, -radius))) +
           QRegion(within(body.adjusted(radius, clear, -radius, -clear)));
}

void PanelBackground::shapeWindow(QWidget& window, const QRectF& outline, const Appearance& appearance) const {
    InputShape* inputShape = ViewEnvironment::shared().inputShape();
    if (variant(appearance) == Variant::solid) {
        window.setMask(shape.region(outline));
        if (inputShape && window.windowHandle()) inputShape->set(*window.windowHandle(), {});
    } else {
        window.clearMask();
        if (inputShape && window.windowHandle()) inputShape->set(*window.windowHandle(), shape.region(outline));
    }
}

}  // namespace vanto
