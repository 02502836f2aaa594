// The uninstaller's alerts: the confirmation, whose Return always cancels, and the alert that says what is left.
#include "app/gui/alerts/UninstallAlerts.h"
#include "tests/app/gui/alerts/AlertsTesting.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace vanto;
using namespace vanto::testing;

namespace {

const QString movesToTrash = QString::fromUtf8(
    "Your clipboard history, its encryption key and your settings are deleted, Vanto is removed from Startup "
    "Applications, and the app is moved to the Trash.");

TEST(UninstallConfirmation, ReturnCancelsEvenWithTheUninstallButtonFocused) {
    ensureApplication();
    QWidget window;
    window.show();
    int started = 0;
    UninstallAlerts::confirmAndUninstall(&window, movesToTrash, [&] { ++started; });

    QMessageBox* alert = window.findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->icon(), QMessageBox::Warning);
    EXPECT_EQ(alert->text(), "Uninstall Vanto?");
    EXPECT_EQ(alert->informativeText(), movesToTrash);
    auto* confirm = qobject_cast<QPushButton*>(buttonOf(alert, "Uninstall"));
    auto* cancel = qobject_cast<QPushButton*>(buttonOf(alert, "Cancel"));
    ASSERT_TRUE(confirm && cancel);
    EXPECT_EQ(alert->buttonRole(confirm), QMessageBox::DestructiveRole);
    EXPECT_EQ(alert->defaultButton(), cancel);
    EXPECT_EQ(alert->escapeButton(), cancel);

    confirm->setFocus();
    QTest::keyClick(confirm, Qt::Key_Return);
    EXPECT_EQ(alert->clickedButton(), cancel);
    settleAlerts();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(window.findChild<QMessageBox*>(), nullptr);
}

TEST(UninstallConfirmation, WithoutAWindowItAsksTheWholeApplicationAndStartsLater) {
    ensureApplication();
    int started = 0;
    UninstallAlerts::confirmAndUninstall(nullptr, movesToTrash, [&] { ++started; });
    QMessageBox* alert = visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
    buttonOf(alert, "Uninstall")->click();
    // From the event loop, not from inside the alert's click.
    EXPECT_EQ(started, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 1; }));
    settleAlerts();
}

TEST(WhatIsLeft, TheAlertSaysWhatIsLeftAndAnswersWhetherToShowTheProgram) {
    ensureApplication();
    const QString whatIsLeft = "To finish uninstalling, remove /opt/vanto/bin/vanto or the package that installed it.";
    for (const auto& [button, showsInFiles] : {std::pair{"Show in Files", true}, std::pair{"Quit", false}}) {
        SCOPED_TRACE(button);
        std::optional<bool> answer;
        UninstallAlerts::showWhatIsLeft(whatIsLeft, [&](bool showInFiles) { answer = showInFiles; });
        QMessageBox* alert = visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->icon(), QMessageBox::Warning);
        EXPECT_EQ(alert->text(), dataRemoved);
        EXPECT_EQ(alert->informativeText(), whatIsLeft);
        EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(alert->defaultButton(), buttonOf(alert, "Show in Files"));
        EXPECT_EQ(answer, std::nullopt);
        buttonOf(alert, button)->click();
        EXPECT_EQ(answer, showsInFiles);
        settleAlerts();
    }
}

}  // namespace
