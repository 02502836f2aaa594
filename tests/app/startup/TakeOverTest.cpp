// The start-up's store opening takes the earlier edition's history over before it reads Vanto's key: at once when
// the keyring is open, and once it unlocks when it was locked at the first launch.
#include "app/base/store/LegacyMigration.h"
#include "core/store/KeychainKey.h"
#include "tests/app/base/store/EarlierEdition.h"
#include "tests/app/startup/StartupTesting.h"

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

class TakeOverTest : public DelegateTest {
protected:
    TakeOverTest() {
        fs::create_directories(earlierFolder);
        keyring->put(LegacyMigration::oldBundleID, KeychainKey::historyAccount, earlierKeyBytes);
        writeEarlierHistory(earlierFolder, earlierKey, {"newest earlier", "older earlier"}, time.now() - 60.0);
    }

    void launchOverTheEarlierEdition() { launch(AppDelegate::Options{.earlierDataDirectory = earlierFolder}); }

    std::optional<Bytes> appKey() const {
        const auto item = keyring->item(service, KeychainKey::historyAccount);
        return item ? std::optional<Bytes>(item->secret) : std::nullopt;
    }

    const fs::path earlierFolder = fs::path(folder.filePath("tamberlin").toStdString());
    const SymmetricKey earlierKey = SymmetricKey::random();
    const Bytes earlierKeyBytes{earlierKey.bytes.begin(), earlierKey.bytes.end()};
};

TEST_F(TakeOverTest, TheFirstLaunchListsTheEarlierHistory) {
    launchOverTheEarlierEdition();
    EXPECT_EQ(texts(), (std::vector<std::string>{"newest earlier", "older earlier"}));
    EXPECT_EQ(appKey(), earlierKeyBytes);
    EXPECT_FALSE(fs::exists(earlierFolder));
    EXPECT_EQ(keyring->addCount(), 1);
}

TEST_F(TakeOverTest, AKeyringLockedAtTheFirstLaunchTakesTheHistoryOverOnceItUnlocks) {
    keyring->setLocked(true);
    launchOverTheEarlierEdition();
    // One prompt, dismissed: no key made, the earlier folder where it was, the session in memory.
    ASSERT_TRUE(waitFor([&] { return keyring->promptCount() == 1; }));
    EXPECT_EQ(appKey(), std::nullopt);
    EXPECT_TRUE(fs::exists(earlierFolder / "History.sqlite"));
    EXPECT_FALSE(history().hasStore());
    copy("copied while locked");
    poll();

    keyring->setLocked(false);
    keyringWatcher.change();
    ASSERT_TRUE(waitFor([&] { return history().hasStore() && texts().size() == 3; }));
    EXPECT_EQ(texts(), (std::vector<std::string>{"copied while locked", "newest earlier", "older earlier"}));
    EXPECT_EQ(appKey(), earlierKeyBytes);
    EXPECT_FALSE(fs::exists(earlierFolder));
    ASSERT_TRUE(waitFor([&] { return storedTexts().size() == 3; }));
    EXPECT_EQ(keyring->promptCount(), 1);
}

}  // namespace
