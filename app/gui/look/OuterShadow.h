#pragma once

#include "app/gui/look/PanelShape.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace vanto {

// The soft shadow of a floating panel, drawn only outside its outline: inside, the shadow layer stays fully
// transparent, so a translucent background above it is not darkened. Takes no part in input or accessibility.
struct OuterShadow {
    // The transparent room every floating panel keeps around its outline for the shadow.
    static constexpr qreal margin = 32;

    PanelShape shape;
    qreal opacity = 0.3;
    // The blur's radius and its downward offset, in logical pixels.
    qreal radius = 12;
    qreal offset = 6;

    // Draws the shadow of the outline `outline`, reaching at most `margin` beyond it.
    void paint(QPainter& painter, const QRectF& outline) const;
    // The shadow layer itself, `margin` larger than the outline on every side, at the device scale.
    QImage layer(const QSizeF& outline, qreal scale) const;

    friend bool operator==(const OuterShadow&, const OuterShadow&) = default;
};

}  // namespace vanto
