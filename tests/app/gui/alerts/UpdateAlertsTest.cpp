// How the update framework's own windows come forward: a modal alert once it runs, the update window only for a
// check the user started.
#include "app/gui/alerts/UpdateAlerts.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace vanto {

// A window of the framework's own, told by its class name.
class UpdaterWindow : public QWidget {
    Q_OBJECT
};

}  // namespace vanto

using namespace vanto;

namespace {

TEST(UpdateAlerts, AModalAlertIsBroughtForwardOnceItRuns) {
    QDialog alert;
    alert.setModal(true);
    alert.open();
    UpdateAlerts alerts;
    alerts.willShowModalAlert();
    EXPECT_FALSE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QApplication::processEvents();
    EXPECT_TRUE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(alert.isVisible());
}

TEST(UpdateAlerts, OnlyTheFrameworksUpdateWindowComesForwardAndOnlyForTheUser) {
    struct Case {
        bool handledByFramework;
        bool userInitiated;
        bool comesForward;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        UpdaterWindow framework;
        QWidget other;
        framework.show();
        other.show();
        UpdateAlerts alerts;
        alerts.willShowUpdate(c.handledByFramework, c.userInitiated);
        QApplication::processEvents();
        EXPECT_EQ(framework.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.comesForward);
        EXPECT_FALSE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    EXPECT_TRUE(UpdateAlerts::isFrameworkWindow(UpdaterWindow::staticMetaObject.className()));
    EXPECT_FALSE(UpdateAlerts::isFrameworkWindow("vanto::SettingsWindow"));
}

}  // namespace

#include "UpdateAlertsTest.moc"
