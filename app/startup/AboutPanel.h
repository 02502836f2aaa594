#pragma once

#include <QString>

class QWidget;

namespace vanto {

class MainMenu;

// The About window: the application's icon, name, version and the credits line. One window, shown again and
// brought to the front on every call. Main thread only.
namespace AboutPanel {

// "Everything you copy, one shortcut away. History is encrypted and stays on this computer."
const char* credits();
// "Version 0.1.0 (1)": the version and the build number.
QString versionText();
// Shows the window (made on first use, carrying the main menu's commands) and returns it.
QWidget* show(const MainMenu& mainMenu);

}  // namespace AboutPanel
}  // namespace vanto
