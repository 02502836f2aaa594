#pragma once

#include "core/model/ColorValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace vanto {

// A colour at a large size: a swatch in the colour (its alpha as opacity) over a table of its notations, the
// chosen notation's label in the accent colour. Stateless; rebuilt with the preview. Main thread only.
class ColorPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal swatchHeight = 200;
    static constexpr qreal swatchRadius = 14;
    static constexpr int spacing = 16;
    static constexpr int inset = 24;
    static constexpr int columnSpacing = 16;
    static constexpr int rowSpacing = 8;

    // One line of the table.
    struct Row {
        QString label;
        QString value;
        bool isChosen = false;

        friend bool operator==(const Row&, const Row&) = default;
    };
    // HEX, RGB and HSL, in that order.
    static std::vector<Row> rows(const ColorValue& color, ColorFormat chosen);
    // The colour in sRGB, its alpha as opacity.
    static QColor swatchColor(const ColorValue& color);

    ColorPreview(const ColorValue& color, ColorFormat chosen, QWidget* parent = nullptr);

private:
    class Swatch;
};

}  // namespace vanto
