#pragma once

#include "app/gui/look/Theme.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vanto {

// A kind's symbol on a tinted rounded square: the leading mark of rows and filter chips. Hidden from assistive
// technology; whatever holds it carries the label.
struct KindTile {
    QString symbol;
    QColor tint;
    qreal size = 20;
    bool isSelected = false;

    qreal cornerRadius() const { return 0.27 * size; }
    qreal symbolSize() const { return 0.55 * size; }
    // The opacity of the square's fill: a fixed 0.2 on the selection, else stronger in the dark and with
    // increased contrast.
    static qreal fillOpacity(bool isSelected, const Appearance& appearance);

    // Draws the tile as a size × size square centred in `frame`.
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
