#pragma once

#include "app/gui/look/Theme.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace vanto {

// A key's label on a small rounded cap, as the shortcut lists show keys. The label is shown as given.
struct Keycap {
    QString text;

    static constexpr qreal horizontalPadding = 6;
    static constexpr qreal verticalPadding = 1;
    static constexpr qreal radius = 4;
    static QFont font() { return Theme::font(11); }

    QSizeF sizeHint() const;
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
