// A keyring locked when Vanto opens its store moves nothing of the earlier edition and makes no key.
// libsecret's GLib headers before Qt's, whose "signals" keyword they would trip over.
#include "tests/platform/linux/KeyringTestSupport.h"

#include "app/base/store/DataFolder.h"
#include "app/base/store/LegacyMigration.h"
#include "app/base/store/StoreOpening.h"
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/app/base/store/EarlierEdition.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

TEST(MigrationLockedKeyring, ALockedCollectionMovesNothing) {
    const std::string oldService(LegacyMigration::oldBundleID);
    const fs::path oldFolder = LegacyMigration::oldDataDirectory();
    const fs::path newFolder = DataFolder::path(DataFolder::vanto);
    const SymmetricKey earlierKey = SymmetricKey::random();
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    keyring.add(Bytes(earlierKey.bytes.begin(), earlierKey.bytes.end()), oldService, KeychainKey::historyAccount,
                "Tamberlin history key", false);
    fs::create_directories(oldFolder);
    writeEarlierHistory(oldFolder, earlierKey, {"earlier"}, Date{800000000.0});
    probe.lock(probe.defaultCollection());

    const StoreOpening::Result opened =
        StoreOpening::makeStore(keyring, newFolder / "History.sqlite", "app.vanto.Vanto", false, oldFolder);
    EXPECT_FALSE(opened.store);
    EXPECT_TRUE(opened.keyringOutOfReach);
    EXPECT_TRUE(fs::exists(oldFolder / "History.sqlite"));
    EXPECT_FALSE(fs::exists(newFolder));
    EXPECT_TRUE(probe.items("app.vanto.Vanto", std::string(KeychainKey::historyAccount)).empty());
    EXPECT_EQ(probe.items(oldService, std::string(KeychainKey::historyAccount)).size(), 1u);
}

}  // namespace
