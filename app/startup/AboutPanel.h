#pragma once

class QWidget;

namespace vanto {

class MainMenu;

// The About window: the application's name and the credits line. One window, shown again and
// brought to the front on every call. Main thread only.
namespace AboutPanel {

// "Everything you copy, one shortcut away. History is encrypted and stays on this computer."
const char* credits();
// Shows the window (made on first use, carrying the main menu's commands) and returns it.
QWidget* show(const MainMenu& mainMenu);

}  // namespace AboutPanel
}  // namespace vanto
