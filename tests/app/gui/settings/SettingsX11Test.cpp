// The settings window on the test display under openbox: where a presented window opens, the focus it holds
// against typed keys, its top edge across tab switches, and Return in a clearing alert.
#include "app/base/history/ClipHistory.h"
#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/settings/HistorySettings.h"
#include "app/gui/settings/SettingsPane.h"
#include "app/gui/settings/SettingsTabViewController.h"
#include "app/gui/settings/SettingsWindow.h"
#include "app/gui/settings/SettingsWindowController.h"
#include "app/gui/windowing/AppPresence.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeDesktopPreferences.h"
#include "tests/app/gui/settings/SettingsTesting.h"
#include "tests/app/gui/settings/SettingsWindowParts.h"
#include "tests/app/gui/settings/SettingsX11Testing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>
#include <memory>

using namespace vanto;
using namespace vanto::testing;

namespace {

class SettingsX11Test : public ::testing::Test {
protected:
    SettingsX11Test() {
        x11Application();
        ViewEnvironment::shared().setPreferences(&preferences);
    }
    ~SettingsX11Test() override { ViewEnvironment::shared().setPreferences(nullptr); }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Presents the window and waits until the window manager has framed and focused it. A window manager that
    // keeps the focus where it was (its focus-stealing prevention weighs timings) is asked once more, as a user
    // would by choosing the window again.
    static bool presentAndWait(QWidget& window) {
        const auto ready = [&] {
            return QTest::qWaitForWindowActive(&window) &&
                   waitFor([&] { return window.frameGeometry() != window.geometry(); });
        };
        AppPresence::present(&window);
        if (ready()) return true;
        std::cerr << "Not ready at first (Qt: active " << window.isActiveWindow() << ", framed "
                  << (window.frameGeometry() != window.geometry()) << "; window " << window.winId() << ", focused "
                  << focusedWindow() << "); " << focusReport() << "\n";
        AppPresence::present(&window);
        return ready();
    }

    FakeDesktopPreferences preferences;
    FakeDefaults defaults;
};

TEST_F(SettingsX11Test, APresentedWindowOpensOnThePointersScreenByTheRule) {
    QCursor::setPos(screenArea().center());
    QWidget window;
    window.resize(500, 300);
    ASSERT_TRUE(presentAndWait(window));
    const QRect area = screenArea();
    const QPoint expected(area.x() + (area.width() - 500) / 2,
                          area.y() + static_cast<int>(std::lround((area.height() - 300) / 3.0)));
    EXPECT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == expected; }))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " instead of " << expected.x() << ","
        << expected.y();

    // Moved by the user, closed and presented again: it stays where it was put.
    window.move(area.topLeft() + QPoint(40, 50));
    ASSERT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == area.topLeft() + QPoint(40, 50); }));
    window.close();
    ASSERT_TRUE(presentAndWait(window));
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft() + QPoint(40, 50));
}

TEST_F(SettingsX11Test, TypedLettersReachNoFieldUntilAClickOrTab) {
    auto* tabs = new SettingsTabViewController(defaults);
    auto* pane = new QWidget;
    auto* field = new QLineEdit;
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(field);
    tabs->add("Fields", QStringLiteral("gearshape"), pane);
    SettingsWindow window(tabs);
    ASSERT_TRUE(presentAndWait(window));
    window.holdFocusUntilUserActs();

    // The letters go nowhere; Shift+Tab then gives the field the focus, and the next letter lands there. Keys
    // arrive in order, so the first letters were handled before it.
    ASSERT_TRUE(xdotool({"type", "ab"}));
    ASSERT_TRUE(xdotool({"key", "shift+Tab"}));
    ASSERT_TRUE(xdotool({"type", "c"}));
    ASSERT_TRUE(waitFor([&] { return field->text() == "c"; })) << field->text().toStdString();
    EXPECT_FALSE(window.holdsFocus());

    // Shown again: held until the click into the field.
    window.holdFocusUntilUserActs();
    ASSERT_TRUE(xdotool({"type", "d"}));
    ASSERT_TRUE(click(*field, field->rect().center()));
    ASSERT_TRUE(xdotool({"type", "e"}));
    ASSERT_TRUE(waitFor([&] { return field->text() == "ce"; })) << field->text().toStdString();
}

TEST_F(SettingsX11Test, ATabSwitchKeepsTheTopEdge) {
    auto* tabs = new SettingsTabViewController(defaults);
    tabs->add("Short", QStringLiteral("gearshape"), paneOfHeight(200));
    tabs->add("Tall", QStringLiteral("keyboard"), paneOfHeight(420));
    SettingsWindow window(tabs);
    tabs->fitWindowToSelectedTab();
    ASSERT_TRUE(presentAndWait(window));
    const QRect before = window.frameGeometry();
    const int growth = 220;

    preferences.setReducedMotion(true);
    tabs->select(1);
    ASSERT_TRUE(waitFor([&] { return window.frameGeometry().height() == before.height() + growth; }));
    EXPECT_EQ(window.frameGeometry().topLeft(), before.topLeft());

    preferences.setReducedMotion(false);
    tabs->select(0);
    ASSERT_NE(tabs->resizeAnimation(), nullptr);
    tabs->resizeAnimation()->setCurrentTime(tabs->resizeAnimation()->totalDuration());
    ASSERT_TRUE(waitFor([&] { return window.frameGeometry().height() == before.height(); }));
    EXPECT_EQ(window.frameGeometry().topLeft(), before.topLeft());
}

TEST_F(SettingsX11Test, ReturnInAClearAlertCancelsIt) {
    SettingsWindowParts parts;
    ClipHistory& history = parts.history;
    history.add(ClipItem{
        .content = ClipContent::text({.plain = "kept"}), .contentKey = "text:kept", .copiedAt = parts.time.now()});
    SettingsWindowController& controller = parts.controller;
    controller.show();
    SettingsWindow& window = *controller.window();
    window.tabs().select(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* pane = qobject_cast<HistorySettings*>(window.tabs().pane(1)->content());
    ASSERT_NE(pane, nullptr);

    const auto openAlert = [&]() -> QMessageBox* {
        pane->clearMenu()->actions().first()->trigger();
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!alert || !QTest::qWaitForWindowActive(alert)) return nullptr;
        // Keys go where the server's focus is, which Qt may learn of later than it decides.
        if (!waitFor([&] { return focusedWindow() == alert->winId(); }))
            ADD_FAILURE() << "the alert is not focused; " << focusReport();
        return alert;
    };
    QPointer<QMessageBox> alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->parentWidget(), &window);
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([&] { return alert.isNull(); })) << focusReport();
    EXPECT_EQ(history.items().size(), 1u);

    // Only the destructive button clears.
    alert = openAlert();
    ASSERT_NE(alert, nullptr);
    QAbstractButton* destructive = alert->buttons().value(0);
    for (QAbstractButton* button : alert->buttons())
        if (alert->buttonRole(button) == QMessageBox::DestructiveRole) destructive = button;
    ASSERT_TRUE(click(*destructive, destructive->rect().center()));
    ASSERT_TRUE(waitFor([&] { return history.items().empty(); }));
    window.close();
}

}  // namespace
