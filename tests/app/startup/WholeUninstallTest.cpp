// A whole uninstall of a running delegate: it leaves nothing of Vanto's in the test's home and writes nothing at
// quit; a package install is told to remove the package.
#include "app/base/store/DataFolder.h"
#include "app/base/store/LegacyMigration.h"
#include "core/store/KeychainKey.h"
#include "platform/fake/FakePackageDatabase.h"
#include "platform/linux/JsonFileDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/app/base/lifecycle/UninstallTesting.h"
#include "tests/app/gui/alerts/AlertsTesting.h"
#include "tests/app/startup/StartupTesting.h"

#include <QMessageBox>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

// Every path under the test's home and XDG folders that names Vanto or the earlier edition.
std::vector<fs::path> filesOfVanto() {
    // A path that lies under two roots is listed once for each, so the size of the list is not a
    // count of distinct files. An empty list still means that no root holds a match.
    std::vector<fs::path> found;
    for (const char* root :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        // Each root starts with a fresh error code. A root that does not exist sets it instead of
        // throwing, so the loop body never runs and the walk goes on to the next root.
        std::error_code error;
        for (fs::recursive_directory_iterator entry(environmentPath(root), error), end; !error && entry != end;
             entry.increment(error)) {
            // The entry's own name is matched, not its whole path: "app.vanto.Vanto.desktop"
            // counts by itself, while "old.png" shows up only through a folder above it that
            // matches. The cast to unsigned char below is needed because tolower is undefined for
            // negative values.
            std::string name = entry->path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name.find("vanto") != std::string::npos || name.find("tamberlin") != std::string::npos)
                found.push_back(entry->path());
        }
    }
    return found;
}

class WholeUninstallTest : public DelegateTest {};

TEST_F(WholeUninstallTest, NothingOfVantoRemainsAndNothingIsWrittenAtQuit) {
    const fs::path dataHome = environmentPath("XDG_DATA_HOME");
    // What the earlier edition left, and files of Vanto's placed for this user alone.
    fs::create_directories(LegacyMigration::oldDataDirectory() / "Images");
    std::ofstream(LegacyMigration::oldDataDirectory() / "Images" / "old.png").flush();
    // Seeded before the launch so that the check for a missing item at the end has something to
    // disprove.
    keyring->put(LegacyMigration::oldBundleID, KeychainKey::historyAccount, Bytes(32, 3));
    JsonFileDefaults(Defaults::earlierEditionDomain).set("hotKey", DefaultsValue{std::string("1:2")});
    fs::create_directories(dataHome / "applications");
    std::ofstream(dataHome / "applications" / "app.vanto.Vanto.desktop").flush();
    // What `cmake --install --prefix ~/.local` places there.
    for (const char* file :
         {"icons/hicolor/scalable/apps/app.vanto.Vanto.svg", "icons/hicolor/symbolic/apps/app.vanto.Vanto-symbolic.svg",
          "icons/hicolor/symbolic/apps/app.vanto.Vanto-paused-symbolic.svg", "dbus-1/services/app.vanto.Vanto.service",
          "metainfo/app.vanto.Vanto.metainfo.xml", "man/man1/vanto.1.gz"}) {
        fs::create_directories((dataHome / file).parent_path());
        std::ofstream(dataHome / file).flush();
    }

    // The Linux classes stand here instead of the fixture's own defaults and login item, so that
    // settings and autostart entry become real files which filesOfVanto() can find.
    JsonFileDefaults settings(Defaults::appDomain);
    XdgAutostartLoginItem startsAtLogin("/usr/bin/vanto");
    launchWith(settings, startsAtLogin, AppDelegate::Options{});
    ASSERT_FALSE(startsAtLogin.registerItem());
    settings.set("onboarded", DefaultsValue{true});
    copy("kept");
    poll();
    // The store is written some time after the poll. Waiting for the database file makes sure the
    // uninstall has a history on disk to remove.
    ASSERT_TRUE(waitFor([&] { return fs::exists(DataFolder::path(DataFolder::vanto) / "History.sqlite"); }));
    const fs::path temporary = TemporaryFiles::defaultDirectory();
    // create_directory needs the parent to exist and applies the umask, so the owner-only mode is
    // set in a step of its own.
    fs::create_directory(temporary);
    ::chmod(temporary.c_str(), 0700);
    std::ofstream(temporary / "pasted.png").flush();
    ASSERT_TRUE(settings.flush());
    // Guards the empty list expected at the end, which would also come out of a scan that matches
    // nothing. Seven of the paths are the desktop entry and the six installed files; the others
    // have to come from the earlier edition's leftovers and the running app.
    ASSERT_GE(filesOfVanto().size(), 11u);

    bool quitFinished = false;
    QObject::connect(delegate.get(), &AppDelegate::quitFinished, [&] { quitFinished = true; });
    // The call returns with its alert still open, which is why the test can look the alert up and
    // click its button on the next lines.
    delegate->uninstall(nullptr);
    ASSERT_NE(visibleAlert(), nullptr);
    buttonOf(visibleAlert(), "Uninstall")->click();
    // No alert may be visible between the confirmation and the closing message, so the pointer is
    // tested before its text on every pass.
    ASSERT_TRUE(waitFor([&] { return visibleAlert() && visibleAlert()->text() == dataRemoved; }));
    // A protected item that came while the alert was open: a normal quit would record it in the settings.
    history().add(secretItem("hunter2", time.now(), time.now() + 60.0));
    buttonOf(visibleAlert(), "Quit")->click();
    ASSERT_TRUE(waitFor([&] { return quitFinished; }));
    settleAlerts();
    // The delegate belongs to the fixture and would outlive the local settings and login item it
    // was launched with. Destroying it here also lets the flush below bring out anything it set on
    // its way down, before the files are counted.
    delegate.reset();
    ASSERT_TRUE(settings.flush());

    EXPECT_EQ(filesOfVanto(), std::vector<fs::path>{});
    EXPECT_EQ(keyring->item("app.vanto.Vanto", KeychainKey::historyAccount), std::nullopt);
    EXPECT_EQ(keyring->item(LegacyMigration::oldBundleID, KeychainKey::historyAccount), std::nullopt);
    // A new object reads the domain afresh. The expected value is nullopt, which is distinct from
    // an empty set of entries.
    EXPECT_EQ(JsonFileDefaults(Defaults::appDomain).entries(), std::nullopt);
}

TEST_F(WholeUninstallTest, APackageInstallIsToldToRemoveThePackageInsteadOfTheTrash) {
    FakePackageDatabase packages;
    packages.owner = "vanto";
    AppDelegate::Services withPackages = services(defaults, loginItem);
    // The package database has to be in the services before the delegate is built from them.
    withPackages.packages = &packages;
    AppDelegate::Options options;
    options.dataDirectory = folder.filePath("data").toStdString();
    options.temporaryDirectory = folder.filePath("temporary").toStdString();
    delegate = std::make_unique<AppDelegate>(withPackages, options);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(waitFor([&] { return delegate->isRunning(); }));

    delegate->uninstall(nullptr);
    QMessageBox* alert = visibleAlert();
    ASSERT_NE(alert, nullptr);
    // Exactly one question is expected, about the running executable's own path. The owner set
    // above, "vanto", then ends up in the apt command of the alert.
    EXPECT_EQ(packages.asked, std::vector<fs::path>{QCoreApplication::applicationFilePath().toStdString()});
    EXPECT_TRUE(alert->informativeText().endsWith(QString::fromUtf8("“sudo apt remove vanto”.")))
        << alert->informativeText().toStdString();
    EXPECT_FALSE(alert->informativeText().contains("Trash"));
    // Cancelling ends the test without an uninstall. The alert is looked up anew afterwards, since
    // the old pointer may no longer be valid.
    buttonOf(alert, "Cancel")->click();
    settleAlerts();
    EXPECT_EQ(visibleAlert(), nullptr);
}

}  // namespace
