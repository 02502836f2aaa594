#include "app/startup/AboutPanel.h"

#include "app/base/lifecycle/Feedback.h"
#include "app/base/words/Texts.h"
#include "app/gui/onboarding/ApplicationIcon.h"
#include "app/gui/windowing/AppPresence.h"
#include "app/gui/windowing/MainMenu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

namespace vanto::AboutPanel {

namespace {

constexpr int panelWidth = 340;
constexpr int iconSide = 64;

}  // namespace

const char* credits() {
    return "Everything you copy, one shortcut away. History is encrypted and stays on this computer.";
}

QString versionText() {
    return localizedFormat("Version %@", {Feedback::appVersion().toStdString()});
}

QWidget* show(const MainMenu& mainMenu) {
    static QPointer<QDialog> panel;
    if (!panel) {
        panel = new QDialog();
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setWindowTitle(localized("About Vanto"));
        panel->setFixedWidth(panelWidth);

        auto* icon = new QLabel;
        icon->setPixmap(ApplicationIcon::pixmap(iconSide, panel->devicePixelRatioF()));
        icon->setAlignment(Qt::AlignHCenter);
        // The name beside says the same.
        icon->setAccessibleName(QString());

        auto* name = new QLabel(QStringLiteral("Vanto"));
        QFont nameFont = name->font();
        nameFont.setBold(true);
        nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
        name->setFont(nameFont);
        name->setAlignment(Qt::AlignHCenter);

        auto* version = new QLabel(versionText());
        version->setAlignment(Qt::AlignHCenter);
        version->setTextInteractionFlags(Qt::TextSelectableByMouse);

        auto* creditLine = new QLabel(localized(credits()));
        creditLine->setWordWrap(true);
        creditLine->setAlignment(Qt::AlignHCenter);
        QFont smallFont = creditLine->font();
        smallFont.setPointSizeF(smallFont.pointSizeF() * 0.85);
        creditLine->setFont(smallFont);
        QPalette secondary = creditLine->palette();
        secondary.setColor(QPalette::WindowText, secondary.color(QPalette::PlaceholderText));
        creditLine->setPalette(secondary);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        QObject::connect(buttons, &QDialogButtonBox::rejected, panel.data(), &QDialog::close);

        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(icon);
        layout->addWidget(name);
        layout->addWidget(version);
        layout->addWidget(creditLine);
        layout->addWidget(buttons);
        mainMenu.install(panel);
    }
    AppPresence::present(panel);
    return panel;
}

}  // namespace vanto::AboutPanel
