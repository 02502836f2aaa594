// The update row: what each state shows, what the button does, and what survives closing the window.
#include "app/base/updates/Updates.h"
#include "app/gui/alerts/UpdateAlerts.h"
#include "app/gui/settings/UpdateRow.h"
#include "platform/fake/FakeUpdateFramework.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

using namespace vanto;
using namespace vanto::testing;

namespace {

using State = Updates::CheckState;
using Kind = State::Kind;

// Follows the update row from a pure mapping of check states to its content, up to a live row on a
// fake framework. Clicks go from the row through the updates object to the fake, which counts
// them; the tests then play the framework by calling the fake's updater, and the result comes back
// as a new state that the row shows. Hiding and showing the row stands for closing and reopening
// the window.
TEST(UpdateRow, EachStateShowsItsStatusAndButton) {
    using Content = UpdateRow::Content;
    // The content holds the status text, whether a check is running, the button's title and
    // whether it can be clicked. A default state is idle and has no status.
    EXPECT_EQ(UpdateRow::content({}), (Content{{}, false, "Check Now", true}));
    EXPECT_EQ(UpdateRow::content({Kind::checking, {}}), (Content{"Checking…", true, "Check Now", false}));
    EXPECT_EQ(UpdateRow::content({Kind::upToDate, {}}), (Content{"Vanto is up to date", false, "Check Now", true}));
    EXPECT_EQ(UpdateRow::content({Kind::failed, {}}),
              (Content{"Couldn’t check for updates", false, "Check Now", true}));
    EXPECT_EQ(UpdateRow::content(State::available("2.1 (2104)")),
              (Content{"Version 2.1 (2104) is available", false, "Install…", true}));
}

class UpdateRowTest : public ::testing::Test {
protected:
    // The row must be shown, since the tests ask for visibility, which is false for the children
    // of a hidden widget.
    UpdateRowTest() {
        row.resize(500, row.sizeHint().height());
        row.show();
    }
    void reopen() {
        row.hide();
        row.show();
    }

    FakeUpdateFramework framework;
    // The row holds on to the updates and those to the framework, so this order of members
    // matters: destruction runs in reverse, and the row goes first.
    Updates updates{&framework, std::make_unique<UpdateAlerts>()};
    UpdateRow row{updates};
};

TEST_F(UpdateRowTest, CheckingDisablesTheButtonAndReadsAsOneElement) {
    renderAndSave(row, QStringLiteral("update-row-idle"));
    row.button()->click();
    EXPECT_EQ(framework.probes, 1);
    EXPECT_FALSE(row.button()->isEnabled());
    EXPECT_TRUE(row.checking()->isVisible());
    EXPECT_EQ(row.checking()->accessibleName(), "Checking…");
    // While a check runs, its text belongs to the checking indicator; the status stays empty so
    // that it isn't read twice.
    EXPECT_TRUE(row.fullStatus().isEmpty());
    renderAndSave(row, QStringLiteral("update-row-checking"));

    framework.updater->didAbort({5, "Offline"});
    EXPECT_TRUE(row.button()->isEnabled());
    EXPECT_FALSE(row.checking()->isVisible());
    EXPECT_EQ(row.status()->text(), "Couldn’t check for updates");
    renderAndSave(row, QStringLiteral("update-row-failed"));
}

TEST_F(UpdateRowTest, ReopeningClearsAnOutcomeButKeepsAFoundVersion) {
    for (const bool failed : {true, false}) {
        row.button()->click();
        if (failed)
            framework.updater->didAbort({5, "Offline"});
        else
            framework.updater->didNotFindUpdate();
        if (!failed) renderAndSave(row, QStringLiteral("update-row-up-to-date"));
        reopen();
        EXPECT_TRUE(row.status()->text().isEmpty());
        EXPECT_EQ(row.button()->text(), "Check Now");
        EXPECT_TRUE(row.button()->isEnabled());
    }

    // No click comes before this one: a version found in the background is shown as well.
    framework.updater->didFindValidUpdate({"2.1", "2104"});
    reopen();
    EXPECT_EQ(row.status()->text(), "Version 2.1 (2104) is available");
    EXPECT_EQ(row.button()->text(), "Install…");
    renderAndSave(row, QStringLiteral("update-row-available"));
    row.button()->click();
    EXPECT_EQ(framework.userChecks, 1);
    // The two probes are those of the loop above. Clicking "Install…" starts a user check instead
    // of a third probe.
    EXPECT_EQ(framework.probes, 2);
}

TEST_F(UpdateRowTest, ALongVersionLosesCharactersInItsMiddle) {
    row.resize(320, row.height());
    const QString version = QStringLiteral("10.0.0-beta.20261215.nightly.build.4 (20261215004)");
    // The framework reports version and build apart, so the part before the space goes in alone;
    // the row joins the two again as "version (build)".
    framework.updater->didFindValidUpdate({version.section(' ', 0, 0), "20261215004"});
    const QString shown = row.status()->text();
    EXPECT_EQ(row.fullStatus(), "Version " + version + " is available");
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("Version 10.")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("is available")) << shown.toStdString();
    // The shortened text must fit in the label, or the label would clip it a second time at its
    // edge.
    EXPECT_LE(row.status()->fontMetrics().horizontalAdvance(shown), row.status()->width());
    // Shortening is for the eye; assistive technology still gets the whole version.
    EXPECT_EQ(row.status()->accessibleName(), row.fullStatus());
    renderAndSave(row, QStringLiteral("update-row-long-version"));
}

}  // namespace
