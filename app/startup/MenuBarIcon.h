#pragma once

#include <QIcon>
#include <QString>

namespace vanto::MenuBarIcon {

// The symbolic theme names of the tray icon: "app.vanto.Vanto-symbolic", "app.vanto.Vanto-paused-symbolic".
QString themeName(bool paused);
// The icon drawn for the tray, from the icon theme when it has one of that name (a tray host then recolours it),
// else the bundled SVG.
QIcon icon(bool paused);
// What the icon says to a screen reader and in its tooltip: "Vanto", or "Vanto, paused".
QString accessibleName(bool paused);

}  // namespace vanto::MenuBarIcon
