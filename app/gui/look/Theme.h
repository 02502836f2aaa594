#pragma once

#include "app/base/popover/PopoverMetrics.h"
#include "app/gui/look/Appearance.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringView>

namespace vanto {

// The look every view shares: colours, metrics in logical pixels, fonts and the tints of the item kinds.
// Colours come from the palette's roles, fills and separators being the text colour at fixed alphas, so they
// follow a light or dark palette; under increased contrast the dimmed ones are less transparent.
class Theme {
public:
    // The fixed colours behind the kind tints and the placeholder art, each a light and a dark shade.
    enum class SystemColor { blue, purple, orange, teal, pink, green, gray, red, yellow };

    Theme(QPalette palette, Appearance appearance);
    // The application palette and the shared view environment now.
    static Theme current();

    const QPalette& palette() const { return m_palette; }
    const Appearance& appearance() const { return m_appearance; }
    bool isDark() const { return m_appearance.isDark; }
    bool increasedContrast() const { return m_appearance.increasedContrast; }

    // Primary text.
    QColor label() const;
    // Captions, hints, icons.
    QColor secondaryLabel() const;
    // The faintest text colour (placeholder art).
    QColor quaternaryLabel() const;
    // Dividers and hairline borders.
    QColor separator() const;
    // Backgrounds of fields, key caps, chips, bars and toasts.
    QColor fill() const;
    // A hovered thumbnail; also the placeholder art's neutral background.
    QColor hoverFill() const;
    // The selected row or suggestion.
    QColor selection() const;
    // Text and symbols on the selection or the accent colour.
    QColor selectedLabel() const;
    QColor accent() const;
    // Opaque panel background.
    QColor solidBackground() const;
    // A button's resting face.
    QColor control() const;
    // A key cap's face; also the background of text.
    QColor controlBackground() const;
    QColor focusRing() const;

    // The tint of a kind word ("links", "code", "images", "files", "colors", "secrets"); gray for any other.
    QColor tint(QStringView kindWord) const { return tint(kindWord, isDark()); }
    static QColor tint(QStringView kindWord, bool isDark);
    QColor system(SystemColor color) const { return system(color, isDark()); }
    static QColor system(SystemColor color, bool isDark);

    static constexpr qreal panelRadius = 22;
    static constexpr qreal panelPadding = PopoverMetrics::panelPadding;
    static constexpr qreal stackSpacing = 10;
    static constexpr qreal rowHeight = 32;
    static constexpr qreal rowRadius = 8;
    static constexpr qreal fieldHeight = PopoverMetrics::fieldHeight;
    static constexpr qreal thumbnailSpacing = 8;
    static constexpr qreal contentInset = 10;

    // The system font at a size in logical pixels.
    static QFont font(qreal size, QFont::Weight weight = QFont::Normal);
    static QFont monospacedFont(qreal size);
    static QFont rowFont() { return font(14); }
    static QFont monoFont() { return monospacedFont(12.5); }
    static QFont captionFont() { return font(11); }

private:
    QColor text(qreal alpha) const;

    QPalette m_palette;
    Appearance m_appearance;
};

}  // namespace vanto
