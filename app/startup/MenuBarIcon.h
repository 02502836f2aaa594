#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace vanto::MenuBarIcon {

// The symbolic theme names of the tray icon: "app.vanto.Vanto-symbolic", "app.vanto.Vanto-paused-symbolic".
QString themeName(bool paused);

// The colours the tray icon is drawn in: a glyph in the desktop's text colour and a thin rim of the opposite one
// around it, so that the icon reads on a tray of either lightness, whatever the desktop says.
struct Colors {
    QColor glyph;
    QColor rim;
};
Colors colors(bool darkDesktop);

// The icon, drawn from the bundled SVG in the colours for a dark or a light desktop, at the sizes trays ask for.
QIcon icon(bool paused, bool darkDesktop);
// One drawing of it, `side` pixels square, on a transparent background.
QImage image(bool paused, bool darkDesktop, int side);
// What the icon says to a screen reader and in its tooltip: "Vanto", or "Vanto, paused".
QString accessibleName(bool paused);

}  // namespace vanto::MenuBarIcon
