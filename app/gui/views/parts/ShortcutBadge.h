#pragma once

#include "app/gui/look/Theme.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace vanto {

// The small rounded badge behind every item badge and the queue's "Next": an optional symbol, then the text.
struct ShortcutBadge {
    QString text;
    bool isSelected = false;
    std::optional<QString> systemImage;

    static constexpr qreal radius = 4;
    static QFont font() { return Theme::font(11, QFont::Medium); }

    QSizeF sizeHint() const;
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
