#pragma once

#include "app/gui/look/PanelSurface.h"

#include <QSizeF>
#include <QString>

namespace vanto {

// Confirms what a paste or copy did after the panel has closed: a badge, the title and a detail line on a floating
// surface. It takes the size its texts need: a long detail widens it, never wraps or cuts. Assistive technology
// reads it as one element, title then detail.
class PasteToast : public PanelSurface {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 16;
    static constexpr qreal badgeSize = 32;
    static constexpr qreal badgeRadius = 9;
    static constexpr qreal spacing = 12;
    static constexpr qreal lineSpacing = 2;
    static constexpr qreal leadingPadding = 12;
    static constexpr qreal trailingPadding = 16;
    static constexpr qreal verticalPadding = 12;

    static QFont titleFont();
    static QFont detailFont();
    // The size of the toast within its shadow margin.
    static QSizeF contentSize(const QString& title, const QString& detail);
    // "Title, detail".
    static QString accessibleLabel(const QString& title, const QString& detail);

    PasteToast(QString title, QString detail, QWidget* parent = nullptr);

    // The badge within the content.
    static QRectF badgeFrame(const QSizeF& content);

private:
    class Content;
};

}  // namespace vanto
