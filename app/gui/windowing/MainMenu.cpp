#include "app/gui/windowing/MainMenu.h"

#include "app/base/words/Texts.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace vanto {

QList<QAction*> MainMenu::install(QWidget* window) const {
    const auto add = [window](const QString& text, const QKeySequence& keys, std::function<void()> command) {
        auto* action = new QAction(text, window);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, window, [command = std::move(command)] {
            if (command) command();
        });
        window->addAction(action);
        return action;
    };
    return {
        add(localized("About Vanto"), {}, m_commands.showAbout),
        add(localized("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")), m_commands.showSettings),
        add(localized("Close"), QKeySequence(QStringLiteral("Ctrl+W")), [window] { window->close(); }),
        add(localized("Quit Vanto"), QKeySequence(QStringLiteral("Ctrl+Q")), m_commands.quit),
    };
}

}  // namespace vanto
