#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/platform/linux/KeyringTestSupport.h"
#include "tests/support/KeychainStatus.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr const char* account = "history-key";

std::string hex(const SymmetricKey& key) {
    std::string text;
    char digits[3];
    for (unsigned byte : key.bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

TEST(SecretServiceKeyring, CreatesTheKeyOnceAndAnotherProcessLoadsTheSameKey) {
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    const std::string service = "app.vanto.Vanto.Create";
    EXPECT_EQ(keyring.load(service, account, false), std::nullopt);

    // GNOME Keyring does not keep content types, so the type is checked on the way in.
    BusWatch creation({"type='method_call',interface='org.freedesktop.Secret.Collection',member='CreateItem'"});
    const SymmetricKey key = KeychainKey::loadOrCreate(keyring, service, account, false);
    EXPECT_NE(creation.seen().find("string \"application/octet-stream\""), std::string::npos);
    const std::vector<StoredItem> items = probe.items(service, account);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Vanto history key");
    EXPECT_EQ(items[0].schema, "app.vanto.Vanto.Key");
    EXPECT_EQ(items[0].secret, std::string(key.bytes.begin(), key.bytes.end()));
    EXPECT_EQ(items[0].path.rfind(probe.defaultCollection() + "/", 0), 0u);

    EXPECT_EQ(commandOutput(std::string(KEYRING_HELPER) + " " + service + " " + account), hex(key) + "\n");
    EXPECT_EQ(KeychainKey::loadOrCreate(keyring, service, account, false), key);
    EXPECT_EQ(probe.items(service, account).size(), 1u);
}

TEST(SecretServiceKeyring, TwoFirstStartsAtOnceSettleOnOneKey) {
    SecretServiceProbe probe;
    // Each round races two processes on a keyring without the item; most rounds make both create one.
    for (int round = 0; round < 10; ++round) {
        const std::string service = "app.vanto.Vanto.Race" + std::to_string(round);
        const std::string helper = std::string(KEYRING_HELPER) + " " + service + " " + account;
        const std::string output = commandOutput("(" + helper + " & " + helper + " & wait)");

        const std::vector<StoredItem> items = probe.items(service, account);
        ASSERT_EQ(items.size(), 1u) << "round " << round;
        const std::optional<SymmetricKey> kept =
            SymmetricKey::fromBytes(Bytes(items[0].secret.begin(), items[0].secret.end()));
        ASSERT_TRUE(kept);
        EXPECT_EQ(output, hex(*kept) + "\n" + hex(*kept) + "\n") << "round " << round;
    }
}

TEST(SecretServiceKeyring, NeverReplacesAnExistingItem) {
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    const std::string service = "app.vanto.Vanto.Existing";
    const SymmetricKey key = KeychainKey::loadOrCreate(keyring, service, account, false);

    EXPECT_EQ(statusOf([&] { keyring.add(Bytes(32, 0x55), service, account, "other", false); }),
              KeyringStatus::duplicateItem);
    const std::vector<StoredItem> items = probe.items(service, account);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].secret, std::string(key.bytes.begin(), key.bytes.end()));
}

TEST(SecretServiceKeyring, AnItemOfTheWrongLengthIsRefusedAndLeftUntouched) {
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    // One written by another program (as text), one of 33 bytes written through the keyring itself.
    const std::string byTool = "app.vanto.Vanto.Tool";
    ASSERT_EQ(std::system(("printf 'short' | secret-tool store --label=theirs xdg:schema app.vanto.Vanto.Key service " +
                           byTool + " account " + account)
                              .c_str()),
              0);
    const std::string tooLong = "app.vanto.Vanto.Long";
    keyring.add(Bytes(33, 0x01), tooLong, account, "long", false);

    for (const auto& [service, secret] :
         {std::pair{byTool, std::string("short")}, std::pair{tooLong, std::string(33, '\x01')}}) {
        EXPECT_EQ(statusOf([&, &service = service] { KeychainKey::loadOrCreate(keyring, service, account, false); }),
                  KeyringStatus::wrongStoredForm);
        const std::vector<StoredItem> items = probe.items(service, account);
        ASSERT_EQ(items.size(), 1u) << service;
        EXPECT_EQ(items[0].secret, secret);
    }
}

TEST(SecretServiceKeyring, RemovesTheItemAndTreatsAMissingOneAsRemoved) {
    SecretServiceKeyring keyring;
    SecretServiceProbe probe;
    const std::string service = "app.vanto.Vanto.Remove";
    KeychainKey::remove(keyring, service, account, false);
    KeychainKey::loadOrCreate(keyring, service, account, false);
    KeychainKey::loadOrCreate(keyring, service, "another-account", false);

    KeychainKey::remove(keyring, service, account, false);
    EXPECT_TRUE(probe.items(service, account).empty());
    EXPECT_EQ(probe.items(service, "another-account").size(), 1u);
    EXPECT_EQ(keyring.load(service, account, false), std::nullopt);
}

TEST(SecretServiceKeyring, CopiesAKeyToAServiceThatHasNone) {
    SecretServiceKeyring keyring;
    const SymmetricKey old = KeychainKey::loadOrCreate(keyring, "app.vanto.Old", account, false);
    EXPECT_TRUE(KeychainKey::copyIfMissing(keyring, "app.vanto.Old", "app.vanto.New", false));
    EXPECT_FALSE(KeychainKey::copyIfMissing(keyring, "app.vanto.Old", "app.vanto.New", false));
    EXPECT_EQ(KeychainKey::loadOrCreate(keyring, "app.vanto.New", account, false), old);
    EXPECT_EQ(KeychainKey::loadOrCreate(keyring, "app.vanto.Old", account, false), old);
}

}  // namespace
