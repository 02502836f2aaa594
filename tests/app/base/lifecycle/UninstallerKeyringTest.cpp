// The uninstaller against a real gnome-keyring, after the earlier edition's history was taken over: both key items
// are deleted.
#include "tests/app/base/store/MigrationKeyringTesting.h"

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/lifecycle/Uninstaller.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeFileManager.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakePermissions.h"
#include "tests/support/ManualTime.h"

#include <QCoreApplication>

using namespace vanto;
using namespace vanto::testing;

namespace {

TEST_F(MigrationKeyringTest, UninstallingDeletesBothKeyItems) {
    LegacyMigration::takeOverHistory(keyring, service, oldFolder, newFolder, false);
    ASSERT_EQ(probe.items(service, account).size(), 1u);

    static int argc = 1;
    static char name[] = "test_app_uninstaller_keyring";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    ManualTime time;
    TemporaryFiles temporaryFiles(time);
    ClipHistory history(time, time, temporaryFiles);
    FakeDefaults defaults;
    FakeLoginItem loginItem;
    FakeAccessibilityPermission accessibility;
    FakeFileManager fileManager;
    const Uninstaller::Services services{.history = history,
                                         .defaults = defaults,
                                         .keyring = keyring,
                                         .loginItem = loginItem,
                                         .accessibility = accessibility,
                                         .temporaryFiles = temporaryFiles,
                                         .fileManager = fileManager,
                                         .dataDirectory = newFolder,
                                         .keychainService = service,
                                         .executable = {},
                                         .home = {},
                                         .beginUninstalling = [] {},
                                         .quit = [] {},
                                         .showWhatIsLeft = [](const QString&, std::function<void(bool)>) {}};
    // The steps that reach the keyring (the others show alerts).
    std::vector<Uninstaller::Step> keyringSteps;
    for (Uninstaller::Step& step : Uninstaller::steps(services))
        if (step.name == "keychain item" || step.name == "earlier edition") keyringSteps.push_back(std::move(step));
    ASSERT_EQ(keyringSteps.size(), 2u);
    Uninstaller::uninstall(std::move(keyringSteps));

    EXPECT_TRUE(probe.items(service, account).empty());
    EXPECT_TRUE(probe.items(oldService, account).empty());
}

}  // namespace
