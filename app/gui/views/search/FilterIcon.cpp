#include "app/gui/views/search/FilterIcon.h"

#include "app/gui/look/AppIcons.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/views/item/KindTile.h"

#include <QPainter>

namespace vanto {

QString FilterIcon::symbol(const std::string& filterName) {
    if (filterName == "images") return QStringLiteral("photo");
    if (filterName == "files") return QStringLiteral("doc");
    if (filterName == "links") return QStringLiteral("link");
    if (filterName == "code") return QStringLiteral("chevron.left.forwardslash.chevron.right");
    if (filterName == "colors") return QStringLiteral("paintpalette");
    return QStringLiteral("text.alignleft");
}

void FilterIcon::paint(QPainter& painter, const QRectF& frame, const Theme& theme) const {
    const QRectF square(frame.center() - QPointF(size, size) / 2, QSizeF(size, size));
    if (const SearchFilter* kind = token.kindFilter()) {
        const QString name = QString::fromStdString(kind->name);
        KindTile{symbol(kind->name), theme.tint(name), size, isHighlighted}.paint(painter, square, theme);
        return;
    }
    const AppFilter* app = token.appFilter();
    AppIcons* icons = AppIcons::shared();
    if (const auto icon = icons && app ? icons->icon(app->bundleID) : std::nullopt) {
        icon->icon.paint(&painter, square.toAlignedRect());
        return;
    }
    Symbols::paint(painter, square, QStringLiteral("app.dashed"), theme.secondaryLabel());
}

}  // namespace vanto
