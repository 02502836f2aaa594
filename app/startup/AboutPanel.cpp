#include "app/startup/AboutPanel.h"

#include "app/startup/MainMenu.h"
#include "app/views/Texts.h"

#include <QMessageBox>
#include <QPalette>
#include <QPointer>

namespace vanto::AboutPanel {

const char* credits() {
    return "Everything you copy, one shortcut away. History is encrypted and stays on this computer.";
}

QWidget* show(const MainMenu& mainMenu) {
    static QPointer<QMessageBox> panel;
    if (!panel) {
        panel = new QMessageBox();
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setWindowTitle(localized("About Vanto"));
        panel->setIcon(QMessageBox::NoIcon);
        panel->setText(QStringLiteral("<b>Vanto</b>"));
        const QString secondary = panel->palette().color(QPalette::Disabled, QPalette::WindowText).name();
        panel->setInformativeText(QStringLiteral("<small style=\"color:%1\">%2</small>")
                                      .arg(secondary, localized(credits()).toHtmlEscaped()));
        panel->setStandardButtons(QMessageBox::Close);
        panel->setModal(false);
        mainMenu.install(panel);
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

}  // namespace vanto::AboutPanel
