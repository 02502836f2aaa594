#pragma once

#include <QList>

#include <functional>

class QAction;
class QWidget;

namespace vanto {

// The application's standard commands, carried by each of its own windows since a tray application has no menu
// bar: About Vanto, Settings… (Ctrl+,), Close (Ctrl+W) and Quit Vanto (Ctrl+Q). Text fields keep Qt's own
// editing keys (undo, cut, copy, paste, select all). Main thread only.
class MainMenu {
public:
    struct Commands {
        std::function<void()> showAbout{};
        std::function<void()> showSettings{};
        std::function<void()> quit{};
    };

    explicit MainMenu(Commands commands) : m_commands(std::move(commands)) {}

    // Gives the window the four commands, with their keys active while it is the active window; Close closes it.
    // Returns the actions, owned by the window.
    QList<QAction*> install(QWidget* window) const;

private:
    Commands m_commands;
};

}  // namespace vanto
