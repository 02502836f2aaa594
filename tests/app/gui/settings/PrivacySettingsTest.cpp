// The Privacy pane: the protected kinds, their lifetime, and the applications never saved from (chosen from the
// desktop entries in the test's own data folder, with their icons).
#include "app/base/preferences/AppSettings.h"
#include "app/gui/look/AppIcons.h"
#include "app/gui/settings/ApplicationChooser.h"
#include "app/gui/settings/PrivacySettings.h"
#include "app/gui/settings/SensitiveKindsInfoButton.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/X11Workspace.h"
#include "tests/app/gui/settings/SettingsTesting.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTest>

using namespace vanto;
using namespace vanto::testing;

namespace {

// A colour the tests recognise: finding it in the middle of a row's icon proves that the icon came
// from the entry's picture and not from a fallback.
const QColor iconColour(0xC0, 0x30, 0x30);

// Desktop entries in the test's own data folder: three applications, one hidden from the menus, two whose icon is
// a picture beside it (one of them a password manager of the defaults).
struct DesktopFolder {
    DesktopFolder() {
        // Entries left by an earlier run would turn up in the chooser and the lists, so the folder
        // starts empty.
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(iconColour);
        picture.save(path + "/editor.png");
        // The name holds ".app" twice, so the tests can tell a removal of every occurrence from
        // one that only takes the last.
        write("org.example.Editor", "Name=Editor.app Pro.app\nIcon=" + path + "/editor.png\n");
        write("org.example.Viewer", "Name=Viewer\n");
        // NoDisplay keeps an application out of the menus, so the chooser must not offer this one.
        write("org.example.Helper", "Name=Helper\nNoDisplay=true\n");
        write("org.keepassxc.KeePassXC", "Name=KeePassXC\nIcon=" + path + "/editor.png\n");
    }
    // The id becomes the file name, and that is the identifier the application is known by. The
    // keys are appended to the group header as they are, so each has to end with its own line
    // break.
    void write(const QString& id, const QString& keys) const {
        QFile file(path + "/" + id + ".desktop");
        if (file.open(QIODevice::WriteOnly))
            file.write(("[Desktop Entry]\nType=Application\nExec=true\n" + keys).toUtf8());
    }

    // Set by its initializer, which runs before the constructor's body, so the body can already
    // use it.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
};

class PrivacySettingsTest : public ::testing::Test {
protected:
    // The members, the pane included, exist by the time this body runs. Emptying the excluded
    // applications reaches the pane through the settings, so each test starts with an empty list
    // instead of the default password managers.
    PrivacySettingsTest() {
        AppIcons::setShared(&icons);
        settings.setExcludedApps({});
    }
    // The body runs before the members are destroyed, so the shared pointer is cleared while the
    // icons still exist and never dangles between tests.
    ~PrivacySettingsTest() override { AppIcons::setShared(nullptr); }

    QStringList listed() const {
        QStringList names;
        for (int row = 0; row < pane.appList()->count(); ++row) names << pane.appList()->item(row)->text();
        return names;
    }
    // Adds the row to the selection the way a user's click would, without emitting anything by
    // hand; the pane has to notice the change itself.
    void select(int row) { pane.appList()->item(row)->setSelected(true); }

    // The order of these members matters. The folder writes the desktop files before the entries
    // scan them, and the workspace, icons and pane are built on what was scanned.
    DesktopFolder folder;
    DesktopEntries entries{{folder.path}};
    // Kept for its side effect: the initializer runs the event loop until the scan is over, so the
    // pane below is built with the installed applications already known.
    const bool isScanned = QTest::qWaitFor([this] { return !entries.isScanning(); });
    X11Workspace workspace{entries};
    AppIcons icons{workspace};
    FakeDefaults defaults;
    AppSettings settings{defaults};
    PrivacySettings pane{settings, workspace};
};

TEST_F(PrivacySettingsTest, DefaultsProtectEveryKindButEmailForNinetySeconds) {
    // Uses its own defaults and pane, because the fixture has already emptied the excluded
    // applications in its settings.
    FakeDefaults fresh;
    AppSettings defaultSettings(fresh);
    PrivacySettings defaultPane(defaultSettings, workspace);
    for (const SensitiveKind kind : SensitiveKinds::allCases) {
        QCheckBox* toggle = defaultPane.kindToggle(kind);
        EXPECT_EQ(toggle->isChecked(), kind != SensitiveKind::email) << toggle->text().toStdString();
        EXPECT_EQ(toggle->toolTip(), QString::fromStdString("Shown as " + SensitiveKinds::example(kind)));
    }
    EXPECT_EQ(defaultPane.lifetimePicker()->currentText(), "90 seconds");
    // Of the default password managers, the one installed here, once, with its icon.
    EXPECT_EQ(defaultSettings.excludedApps(), ExcludedApp::defaults());
    // The settings hold every default password manager, but only KeePassXC has an entry in the
    // test folder, so only that one gets a row.
    ASSERT_EQ(defaultPane.appList()->count(), 1);
    EXPECT_EQ(defaultPane.appList()->item(0)->text(), "KeePassXC");
    // Pixel (11, 11) is the middle of a 22-pixel icon, away from edges that scaling down from 32
    // pixels could blend.
    EXPECT_EQ(defaultPane.appList()->item(0)->icon().pixmap(22).toImage().pixelColor(11, 11), iconColour);
    EXPECT_EQ(defaultPane.appList()->height(), PrivacySettings::listHeight(1));
}

TEST_F(PrivacySettingsTest, ASettingsFileOfAnEarlierRunKeepsWorking) {
    // Its defaults (with identifiers no Linux application has, and Bitwarden twice), and an application the user
    // added.
    const std::vector<ExcludedApp> earlier = {{"com.apple.Passwords", "Passwords"},
                                              {"com.apple.keychainaccess", "Keychain Access"},
                                              {"org.keepassxc.KeePassXC", "KeePassXC"},
                                              {"org.gnome.seahorse.Application", "Passwords and Keys"},
                                              {"bitwarden", "Bitwarden"},
                                              {"com.bitwarden.desktop", "Bitwarden"},
                                              {"1password", "1Password"},
                                              {"org.example.Viewer", "Viewer"}};
    const std::string stored = ExcludedApp::encodeList(earlier);
    FakeDefaults earlierDefaults;
    // Stored before the settings object is made, in the same encoded form and under the key the
    // settings read.
    earlierDefaults.set("excludedApps", DefaultsValue{Bytes(stored.begin(), stored.end())});
    AppSettings earlierSettings(earlierDefaults);
    PrivacySettings earlierPane(earlierSettings, workspace);
    EXPECT_EQ(earlierSettings.excludedApps(), earlier) << "nothing lost";
    QStringList names;
    for (int row = 0; row < earlierPane.appList()->count(); ++row) names << earlierPane.appList()->item(row)->text();
    // Only two of the eight stored applications have desktop entries here. The others are hidden
    // from the list but stay in the settings.
    EXPECT_EQ(names, (QStringList{"KeePassXC", "Viewer"}));

    // Removing a listed one keeps the hidden ones, which still keep their applications' copies out.
    earlierPane.appList()->item(1)->setSelected(true);
    earlierPane.removeButton()->click();
    // Row 1 is the Viewer, which is the last of the eight stored entries. The removal has to go by
    // identifier: taking the row number as an index into the stored list would remove the wrong
    // one.
    EXPECT_EQ(earlierSettings.excludedApps().size(), earlier.size() - 1);
    EXPECT_TRUE(earlierSettings.capturePolicy().excludedBundleIDs.contains("com.bitwarden.desktop"));
}

TEST_F(PrivacySettingsTest, LifetimesReadInSecondsUpTo119AndInMinutesAbove) {
    QStringList items;
    for (int index = 0; index < pane.lifetimePicker()->count(); ++index)
        items << pane.lifetimePicker()->itemText(index);
    EXPECT_EQ(items, (QStringList{"30 seconds", "60 seconds", "90 seconds", "2 minutes", "5 minutes"}));
    EXPECT_EQ(PrivacySettings::lifetimeLabel(119), "119 seconds");
    // Minutes are rounded down: 179 seconds are 2 whole minutes and 59 seconds, and read as "2
    // minutes".
    EXPECT_EQ(PrivacySettings::lifetimeLabel(179), "2 minutes");

    // Index 4 is the fifth entry, "5 minutes", which is stored as 300 seconds.
    emit pane.lifetimePicker()->activated(4);
    EXPECT_EQ(settings.sensitiveLifetimeSeconds(), 300);
}

TEST_F(PrivacySettingsTest, EachSwitchChangesOnlyItsOwnSetting) {
    pane.kindToggle(SensitiveKind::card)->click();
    // The whole set is compared after each click, so a switch that also changed another kind would
    // be caught. Card starts protected and is taken out; email starts unprotected and is put in.
    std::set<SensitiveKind> expected = SensitiveKinds::protectedByDefault();
    expected.erase(SensitiveKind::card);
    EXPECT_EQ(settings.sensitiveKinds(), expected);
    pane.kindToggle(SensitiveKind::email)->click();
    expected.insert(SensitiveKind::email);
    EXPECT_EQ(settings.sensitiveKinds(), expected);

    // No source on this system marks copies as coming from another device: the pane offers no such switch.
    for (const QCheckBox* box : pane.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->text().contains("other devices")) << box->text().toStdString();
}

TEST_F(PrivacySettingsTest, TheListIsThreeRowsHighAtLeast) {
    // A row adds 28 pixels to a fixed 8: three rows give 3 * 28 + 8 = 92, four give 120 and five
    // 148. Below three rows the height stays at 92.
    for (const auto& [entries, height] :
         std::vector<std::pair<std::size_t, int>>{{0, 92}, {1, 92}, {2, 92}, {3, 92}, {4, 120}, {5, 148}})
        EXPECT_EQ(PrivacySettings::listHeight(entries), height) << entries;
    settings.setExcludedApps({{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}});
    EXPECT_EQ(pane.appList()->height(), 120);
}

TEST_F(PrivacySettingsTest, AddingSkipsKnownIdentifiersAndRemovesEveryDotApp) {
    const std::vector<ExcludedApp> added =
        PrivacySettings::adding({{"org.example.Known", "Known"}}, {{"org.example.Known", "Known again"},
                                                                   {"org.example.New", "Tool.app Helper.app"},
                                                                   {"org.example.New", "Tool twice"},
                                                                   {"org.example.Case", "Case.APP"}});
    EXPECT_EQ(added, (std::vector<ExcludedApp>{{"org.example.Known", "Known"},
                                               {"org.example.New", "Tool Helper"},
                                               {"org.example.Case", "Case.APP"}}));
}

TEST_F(PrivacySettingsTest, TheChooserOffersTheMenuApplicationsAndAddsTheChosenOnes) {
    // The stored name differs from the installed one, so the checks below can tell which of the
    // two is used where.
    settings.setExcludedApps({{"org.example.Viewer", "Old viewer name"}});
    ApplicationChooser* chooser = pane.addApp();
    ASSERT_NE(chooser, nullptr);
    QStringList offered;
    for (int row = 0; row < chooser->list()->count(); ++row) offered << chooser->list()->item(row)->text();
    // Helper is missing because it is hidden from the menus. Viewer is offered although it is
    // already excluded; choosing it again is harmless, as known identifiers are skipped.
    EXPECT_EQ(offered, (QStringList{"Editor.app Pro.app", "KeePassXC", "Viewer"}));
    QAbstractButton* add = chooser->buttons()->buttons().first();
    EXPECT_EQ(add->text(), "Add");
    EXPECT_FALSE(add->isEnabled());
    chooser->list()->selectAll();
    add->click();

    // Viewer keeps its place and its old stored name, and the new ones follow in the chooser's
    // order. The Editor is stored without its two ".app", while the list below shows its installed
    // name in full.
    EXPECT_EQ(settings.excludedApps(), (std::vector<ExcludedApp>{{"org.example.Viewer", "Old viewer name"},
                                                                 {"org.example.Editor", "Editor Pro"},
                                                                 {"org.keepassxc.KeePassXC", "KeePassXC"}}));
    // Installed names win over the stored ones; the installed icon is the entry's picture.
    EXPECT_EQ(listed(), (QStringList{"Viewer", "Editor.app Pro.app", "KeePassXC"}));
    EXPECT_EQ(pane.appList()->item(1)->icon().pixmap(22).toImage().pixelColor(11, 11), iconColour);

    // A cancelled chooser changes nothing.
    pane.addApp()->reject();
    EXPECT_EQ(settings.excludedApps().size(), 3u);
}

TEST_F(PrivacySettingsTest, AnUninstalledAppShowsItsStoredNameAndTheGenericIcon) {
    settings.setExcludedApps({{"org.example.Gone", "Gone"}});
    // An application outside the default password managers keeps its row without a desktop entry,
    // so the user can still see and remove it.
    EXPECT_EQ(listed(), QStringList{"Gone"});
    EXPECT_FALSE(pane.appList()->item(0)->icon().isNull());
    EXPECT_NE(pane.appList()->item(0)->icon().pixmap(22).toImage().pixelColor(11, 11), iconColour);
}

TEST_F(PrivacySettingsTest, RemovalTakesTheSelectedAppAndClearsTheSelection) {
    settings.setExcludedApps({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    EXPECT_FALSE(pane.removeButton()->isEnabled());
    EXPECT_EQ(pane.removeButton()->accessibleName(), "Remove app");
    EXPECT_EQ(pane.addButton()->accessibleName(), "Add app");
    select(1);
    EXPECT_EQ(pane.selectedApp(), "b");
    ASSERT_TRUE(pane.removeButton()->isEnabled());
    pane.removeButton()->click();
    EXPECT_EQ(settings.excludedApps(), (std::vector<ExcludedApp>{{"a", "A"}, {"c", "C"}}));
    // The selection is cleared instead of moving to the next row, so a second click on the button
    // can't remove the neighbour "c" by accident.
    EXPECT_FALSE(pane.selectedApp());
    EXPECT_FALSE(pane.removeButton()->isEnabled());
    EXPECT_TRUE(pane.appList()->selectedItems().isEmpty());

    // Adding keeps the selection.
    select(0);
    settings.setExcludedApps({{"a", "A"}, {"c", "C"}, {"d", "D"}});
    // The whole list was set anew, and the selection still names "a".
    EXPECT_EQ(pane.selectedApp(), "a");
    EXPECT_TRUE(pane.removeButton()->isEnabled());
}

TEST_F(PrivacySettingsTest, TheInfoButtonFlipsItsPopover) {
    SensitiveKindsInfoButton* info = pane.infoButton();
    EXPECT_EQ(info->toolTip(), "What’s protected");
    EXPECT_EQ(info->accessibleName(), "What’s protected");
    EXPECT_FALSE(info->isShown());
    info->click();
    EXPECT_TRUE(info->isShown());
    info->click();
    EXPECT_FALSE(info->isShown());
}

TEST_F(PrivacySettingsTest, Pictures) {
    // One installed application and one that is not, so the picture shows both an entry's own icon
    // and the generic one.
    settings.setExcludedApps({{"org.example.Editor", "Editor"}, {"org.example.Gone", "Gone"}});
    // Sized after the applications are set, because the height of the list, and with it the size
    // hint, depends on them.
    pane.resize(540, pane.sizeHint().height());
    renderAndSave(pane, QStringLiteral("privacy"));
    // The popover is made without an owner here, so the test holds and deletes it. It is never
    // shown, so adjustSize() has to give it its size before it is drawn.
    std::unique_ptr<QFrame> popover(SensitiveKindsInfoButton::makePopover());
    popover->adjustSize();
    renderAndSave(*popover, QStringLiteral("privacy-popover"));
}

}  // namespace
