#include "app/gui/settings/DestructiveAlert.h"

#include "app/base/words/Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vanto::DestructiveAlert {

QMessageBox* confirm(const QString& title, const QString& message, const QString& button,
                     std::function<void()> action) {
    QWidget* keyWindow = QApplication::activeWindow();
    auto* alert = new QMessageBox(keyWindow);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(title);
    alert->setInformativeText(message);
    QPushButton* destructive = alert->addButton(button, QMessageBox::DestructiveRole);
    destructive->setAutoDefault(false);
    destructive->setDefault(false);
    QPushButton* cancel = alert->addButton(localized("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    alert->setWindowModality(keyWindow ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                     [destructive, action = std::move(action)](QAbstractButton* clicked) {
                         if (clicked == destructive && action) action();
                     });
    alert->show();
    return alert;
}

}  // namespace vanto::DestructiveAlert
