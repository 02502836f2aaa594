#pragma once

// What the uninstaller's tests read of its alerts, and the test's own folders.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdlib>
#include <filesystem>

namespace vanto::testing {

// The alert's text once the data is gone.
inline const QString dataRemoved = QString::fromUtf8("Vanto’s data was removed");

// The folder an environment variable names (the isolation wrapper sets the test's own); empty when unset.
inline std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

inline QMessageBox* visibleAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* alert = qobject_cast<QMessageBox*>(widget); alert && alert->isVisible()) return alert;
    return nullptr;
}

inline QAbstractButton* buttonOf(QMessageBox* alert, const QString& text) {
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == text) return button;
    return nullptr;
}

// Closes what the previous step left open and lets deleted alerts go.
inline void settleAlerts() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace vanto::testing
