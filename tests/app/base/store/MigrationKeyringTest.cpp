// The migration against a real gnome-keyring: the earlier history becomes readable by Vanto's store, and another
// key of Vanto's keeps everything where it was.
#include "tests/app/base/store/MigrationKeyringTesting.h"

#include "app/base/store/StoreOpening.h"
#include "platform/fake/FakeDefaults.h"

#include <future>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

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

}  // namespace
