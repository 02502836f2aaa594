// The migration and the uninstaller against a real gnome-keyring: the earlier history becomes readable by Vanto's
// store, another key of Vanto's keeps everything where it was, and uninstalling deletes both key items.
// libsecret's GLib headers before Qt's, whose "signals" keyword they would trip over.
#include "tests/platform/linux/KeyringTestSupport.h"

#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/gui/lifecycle/DataFolder.h"
#include "app/gui/lifecycle/LegacyMigration.h"
#include "app/gui/lifecycle/Uninstaller.h"
#include "app/startup/StoreOpening.h"
#include "core/store/KeychainKey.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeFileManager.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakePermissions.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/app/gui/lifecycle/EarlierEdition.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <future>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* service = "app.vanto.Vanto";
const std::string oldService(LegacyMigration::oldBundleID);
const std::string account(KeychainKey::historyAccount);

class MigrationKeyringTest : public ::testing::Test {
protected:
    MigrationKeyringTest() {
        for (const std::string& owner : {std::string(service), oldService}) keyring.remove(owner, account, false);
        fs::remove_all(oldFolder);
        fs::remove_all(newFolder);
        keyring.add(earlierBytes, oldService, account, "Tamberlin history key", false);
        fs::create_directories(oldFolder);
        writeEarlierHistory(oldFolder, earlierKey, {"newest earlier", "older earlier"}, Date{800000000.0});
    }

    std::vector<std::string> secretsOf(const std::string& owner) {
        std::vector<std::string> secrets;
        for (const StoredItem& item : probe.items(owner, account)) secrets.push_back(item.secret);
        return secrets;
    }

    const fs::path oldFolder = LegacyMigration::oldDataDirectory();
    const fs::path newFolder = DataFolder::path(DataFolder::vanto);
    const SymmetricKey earlierKey = SymmetricKey::random();
    const Bytes earlierBytes{earlierKey.bytes.begin(), earlierKey.bytes.end()};
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
};

TEST_F(MigrationKeyringTest, VantosStoreReadsTheEarlierHistoryAfterTheStart) {
    FakeDefaults defaults;
    const std::optional<fs::path> earlier = LegacyMigration::run(service, defaults);
    ASSERT_EQ(earlier, oldFolder);

    StoreOpening::Result opened =
        StoreOpening::makeStore(keyring, newFolder / "History.sqlite", service, false, earlier);
    ASSERT_TRUE(opened.store) << opened.failure;
    std::promise<std::vector<std::string>> titles;
    opened.store->submit([](HistoryStore& store) { return store.loadAll(); },
                         [&](StoreOutcome<std::vector<ClipItem>> outcome) {
                             std::vector<std::string> loaded;
                             for (const ClipItem& item : outcome.value()) loaded.push_back(item.title());
                             titles.set_value(loaded);
                         });
    EXPECT_EQ(titles.get_future().get(), (std::vector<std::string>{"newest earlier", "older earlier"}));
    EXPECT_FALSE(fs::exists(oldFolder));

    // The earlier item stays until the uninstaller removes it; Vanto's is a copy in Vanto's own form.
    const std::string secret(earlierBytes.begin(), earlierBytes.end());
    EXPECT_EQ(secretsOf(oldService), std::vector<std::string>{secret});
    const std::vector<StoredItem> own = probe.items(service, account);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].secret, secret);
    EXPECT_EQ(own[0].label, "Vanto history key");
    EXPECT_EQ(own[0].schema, "app.vanto.Vanto.Key");
}

TEST_F(MigrationKeyringTest, AnotherKeyOfVantosLeavesTheFolderAndBothItems) {
    const Bytes ownBytes(32, 0x42);
    keyring.add(ownBytes, service, account, "Vanto history key", false);
    LegacyMigration::takeOverHistory(keyring, service, oldFolder, newFolder, false);

    EXPECT_TRUE(fs::exists(oldFolder / "History.sqlite"));
    EXPECT_FALSE(fs::exists(newFolder));
    EXPECT_EQ(secretsOf(oldService), std::vector<std::string>{std::string(earlierBytes.begin(), earlierBytes.end())});
    EXPECT_EQ(secretsOf(service), std::vector<std::string>{std::string(ownBytes.begin(), ownBytes.end())});
}

TEST_F(MigrationKeyringTest, UninstallingDeletesBothKeyItems) {
    LegacyMigration::takeOverHistory(keyring, service, oldFolder, newFolder, false);
    ASSERT_EQ(probe.items(service, account).size(), 1u);

    static int argc = 1;
    static char name[] = "test_platform_migration_keyring";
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
                                         .quit = [] {}};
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
