#include "app/gui/alerts/UninstallAlerts.h"

#include "app/base/words/Texts.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace vanto::UninstallAlerts {

namespace {

// Modal to the window, else to the whole application; returns at once.
void showModal(QMessageBox* alert, QWidget* window) {
    if (window) {
        alert->open();
        return;
    }
    alert->setWindowModality(Qt::ApplicationModal);
    alert->show();
}

}  // namespace

void confirmAndUninstall(QWidget* window, const QString& consequences, std::function<void()> uninstall) {
    auto* alert = new QMessageBox(QMessageBox::Warning, localized("Vanto"), localized("Uninstall Vanto?"),
                                  QMessageBox::NoButton, window);
    alert->setInformativeText(consequences);
    QPushButton* confirm = alert->addButton(localized("Uninstall"), QMessageBox::DestructiveRole);
    // Never the default, not even while it has the focus: Return always cancels.
    confirm->setAutoDefault(false);
    QPushButton* cancel = alert->addButton(localized("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(alert, &QMessageBox::finished, alert, [alert, confirm, uninstall = std::move(uninstall)] {
        if (alert->clickedButton() == confirm) QTimer::singleShot(0, uninstall);
    });
    showModal(alert, window);
}

void showWhatIsLeft(const QString& whatIsLeft, std::function<void(bool showInFiles)> answered) {
    auto* alert = new QMessageBox(QMessageBox::Warning, localized("Vanto"), localized("Vanto’s data was removed"));
    alert->setInformativeText(whatIsLeft);
    QPushButton* show = alert->addButton(localized("Show in Files"), QMessageBox::ActionRole);
    alert->addButton(localized("Quit"), QMessageBox::AcceptRole);
    alert->setDefaultButton(show);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(alert, &QMessageBox::finished, alert,
                     [alert, show, answered = std::move(answered)] { answered(alert->clickedButton() == show); });
    showModal(alert, nullptr);
    alert->raise();
    alert->activateWindow();
}

}  // namespace vanto::UninstallAlerts
