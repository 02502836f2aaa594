#include "app/gui/alerts/UpdateAlerts.h"

#include "app/gui/windowing/AppPresence.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <string_view>

namespace vanto {

void UpdateAlerts::willShowModalAlert() {
    AppPresence::bringForward();
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) AppPresence::showOnActiveSpace(modal);
    });
}

void UpdateAlerts::willShowUpdate(bool handledByFramework, bool userInitiated) {
    // Updates found in the background wait for the user to look.
    if (!handledByFramework || !userInitiated) return;
    AppPresence::bringForward();
    QTimer::singleShot(0, qApp, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && isFrameworkWindow(window->metaObject()->className()))
                AppPresence::showOnActiveSpace(window);
    });
}

bool UpdateAlerts::isFrameworkWindow(const char* className) {
    const std::string_view name(className);
    for (const char* prefix : UpdateFramework::windowClassPrefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace vanto
