#pragma once

#include "app/gui/look/Theme.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace vanto {

// A key's name on a raised key cap, beside rows and in the held-key line. Hidden from assistive technology: the
// row's own text names the shortcut.
struct KeyHint {
    QString text;
    bool isSelected = false;

    static constexpr qreal radius = 5;
    static QFont font() { return Theme::font(11, QFont::DemiBold); }
    // Hairline, or 1 under increased contrast.
    static qreal borderWidth(const Appearance& appearance) { return appearance.increasedContrast ? 1 : 0.5; }

    QSizeF sizeHint() const;
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
