#pragma once

#include "app/gui/look/Theme.h"
#include "core/search/SearchToken.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace vanto {

// The small icon of a search chip or suggestion: a kind's tile, or the application's icon (a dashed frame when
// it has none). Hidden from assistive technology.
struct FilterIcon {
    const SearchToken& token;
    qreal size = 14;
    // On a highlighted suggestion row.
    bool isHighlighted = false;

    // The symbol of a kind filter, by its name.
    static QString symbol(const std::string& filterName);

    // Draws the icon as a size × size square centred in `frame`.
    void paint(QPainter& painter, const QRectF& frame, const Theme& theme) const;
};

}  // namespace vanto
