#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/platform/linux/KeyringTestSupport.h"
#include "tests/support/KeychainStatus.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr const char* account = "history-key";

// A locked keyring is never taken for an empty one, and nothing asks the user to unlock it.
TEST(SecretServiceKeyring, ALockedCollectionIsRefusedWithoutAPrompt) {
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    const std::string existing = "app.vanto.Vanto.Existing";
    const std::string fresh = "app.vanto.Vanto.Fresh";
    KeychainKey::loadOrCreate(keyring, existing, account, false);

    const std::string collection = probe.defaultCollection();
    probe.lock(collection);
    // Whatever could open a prompt: unlock requests, prompts, new collections.
    BusWatch watch({"type='method_call',interface='org.freedesktop.Secret.Service',member='Unlock'",
                    "type='method_call',interface='org.freedesktop.Secret.Service',member='CreateCollection'",
                    "type='method_call',interface='org.freedesktop.Secret.Prompt'"});

    EXPECT_EQ(statusOf([&] { keyring.load(existing, account, false); }), KeyringStatus::locked);
    EXPECT_EQ(statusOf([&] { keyring.load(fresh, account, false); }), KeyringStatus::locked);
    EXPECT_EQ(statusOf([&] { KeychainKey::loadOrCreate(keyring, fresh, account, false); }), KeyringStatus::locked);
    EXPECT_EQ(statusOf([&] { keyring.add(Bytes(32, 1), fresh, account, "x", false); }), KeyringStatus::locked);
    EXPECT_EQ(statusOf([&] { keyring.remove(existing, account, false); }), KeyringStatus::locked);
    EXPECT_EQ(statusOf([&] { keyring.remove(fresh, account, false); }), KeyringStatus::locked);

    const std::string seen = watch.seen();
    EXPECT_EQ(seen.find("member=Unlock"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("member=CreateCollection"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("interface=org.freedesktop.Secret.Prompt"), std::string::npos) << seen;

    // The existing item is still there (locked), and no new one was made.
    const std::vector<StoredItem> items = probe.items(existing, account);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].locked);
    EXPECT_TRUE(probe.items(fresh, account).empty());
}

// The one prompt the application asks for: an unlock request for the locked default collection, which here (no
// display for the prompt) ends without unlocking anything. After the test above, which leaves the keyring locked.
TEST(SecretServiceKeyring, UnlockAsksToOpenTheLockedCollection) {
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    const std::string service = "app.vanto.Vanto.Unlock";
    const std::string collection = probe.defaultCollection();
    probe.lock(collection);
    BusWatch watch({"type='method_call',interface='org.freedesktop.Secret.Service',member='Unlock'"});
    EXPECT_EQ(statusOf([&] { keyring.unlock(service, account); }), KeyringStatus::promptDismissed);
    const std::string seen = watch.seen();
    EXPECT_NE(seen.find("member=Unlock"), std::string::npos) << seen;
    EXPECT_NE(seen.find(collection), std::string::npos) << seen;
    EXPECT_EQ(statusOf([&] { keyring.load(service, account, false); }), KeyringStatus::locked);
}

}  // namespace
