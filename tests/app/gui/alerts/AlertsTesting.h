#pragma once

// What the tests read of the uninstaller's alerts.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace vanto::testing {

// The alert's text once the data is gone.
inline const QString dataRemoved = QString::fromUtf8("Vanto’s data was removed");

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
