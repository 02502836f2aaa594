/*
 * Derives the shared colours from the application palette and the view environment, and builds
 * fonts from sizes in logical pixels. Text shades, fills and separators all pass through text(),
 * which applies an alpha to the palette's text colour, while the tints come from a fixed table
 * with light and dark shades. A theme is a snapshot: current() has to be called again after the
 * palette or the environment changes.
 */
#include "app/gui/look/Theme.h"

#include "app/gui/look/ViewEnvironment.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace vanto {

namespace {

// Fonts are sized in logical pixels; Qt sizes them in points at 96 dots per logical inch.
constexpr qreal pointsPerPixel = 72.0 / 96.0;

QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

}  // namespace

Theme::Theme(QPalette palette, Appearance appearance) : m_palette(std::move(palette)), m_appearance(appearance) {}

Theme Theme::current() {
    return Theme(QGuiApplication::palette(), ViewEnvironment::shared().appearance());
}

QColor Theme::text(qreal alpha) const {
    // The Active group is named here and in the other palette lookups, so colours do not change
    // when the window loses focus.
    QColor color = m_palette.color(QPalette::Active, QPalette::WindowText);
    // This replaces the alpha of the palette's colour and does not multiply it.
    color.setAlphaF(float(alpha));
    return color;
}

QColor Theme::label() const {
    return text(1);
}
QColor Theme::secondaryLabel() const {
    // Increased contrast raises the alpha, here from 0.55 to 0.7, so the text stands out more from
    // what lies behind it.
    return text(increasedContrast() ? 0.7 : 0.55);
}
QColor Theme::quaternaryLabel() const {
    return text(increasedContrast() ? 0.2 : 0.1);
}
QColor Theme::separator() const {
    return text(increasedContrast() ? 0.3 : 0.12);
}
QColor Theme::fill() const {
    return text(increasedContrast() ? 0.1 : 0.06);
}
QColor Theme::hoverFill() const {
    return text(increasedContrast() ? 0.15 : 0.1);
}
QColor Theme::selection() const {
    return m_palette.color(QPalette::Active, QPalette::Highlight);
}
QColor Theme::selectedLabel() const {
    return m_palette.color(QPalette::Active, QPalette::HighlightedText);
}
QColor Theme::accent() const {
    return m_palette.color(QPalette::Active, QPalette::Highlight);
}
QColor Theme::solidBackground() const {
    return m_palette.color(QPalette::Active, QPalette::Window);
}
QColor Theme::control() const {
    return m_palette.color(QPalette::Active, QPalette::Button);
}
QColor Theme::controlBackground() const {
    return m_palette.color(QPalette::Active, QPalette::Base);
}
QColor Theme::focusRing() const {
    // The ring is the accent at 60 percent, so it follows the palette's highlight colour.
    QColor color = accent();
    color.setAlphaF(0.6f);
    return color;
}

// Words are compared exactly, case included, so "Links" would get gray. Darkness is a parameter so
// that a caller can ask for either shade without a theme.
QColor Theme::tint(QStringView kindWord, bool isDark) {
    if (kindWord == u"links") return system(SystemColor::blue, isDark);
    if (kindWord == u"code") return system(SystemColor::purple, isDark);
    if (kindWord == u"images") return system(SystemColor::orange, isDark);
    if (kindWord == u"files") return system(SystemColor::teal, isDark);
    if (kindWord == u"colors") return system(SystemColor::pink, isDark);
    if (kindWord == u"secrets") return system(SystemColor::green, isDark);
    return system(SystemColor::gray, isDark);
}

QColor Theme::system(SystemColor color, bool isDark) {
    switch (color) {
        case SystemColor::blue: return rgb(isDark ? 0x0A84FF : 0x007AFF);
        case SystemColor::purple: return rgb(isDark ? 0xBF5AF2 : 0xAF52DE);
        case SystemColor::orange: return rgb(isDark ? 0xFF9F0A : 0xFF9500);
        case SystemColor::teal: return rgb(isDark ? 0x40C8E0 : 0x30B0C7);
        case SystemColor::pink: return rgb(isDark ? 0xFF375F : 0xFF2D55);
        case SystemColor::green: return rgb(isDark ? 0x30D158 : 0x34C759);
        // Gray has the same shade in light and dark.
        case SystemColor::gray: return rgb(0x8E8E93);
        case SystemColor::red: return rgb(isDark ? 0xFF453A : 0xFF3B30);
        case SystemColor::yellow: return rgb(isDark ? 0xFFD60A : 0xFFCC00);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return rgb(0x8E8E93);
}

QFont Theme::font(qreal size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A size of 14 logical pixels becomes 10.5 points. The fractional setter is needed, as whole
    // points would lose the half.
    font.setPointSizeF(size * pointsPerPixel);
    font.setWeight(weight);
    return font;
}

QFont Theme::monospacedFont(qreal size) {
    // The family is the system's own fixed-width font, and its weight is left as the system gives
    // it.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size * pointsPerPixel);
    return font;
}

}  // namespace vanto
