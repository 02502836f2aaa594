/*
 * Checks how KeychainKey creates, loads, copies and removes a 32-byte key in a keyring, with
 * FakeKeyring standing in for the real one. A test sets up the keyring state, makes the call, then
 * reads the stored item back to see what was written or left alone. Each keyring is local to its
 * test or block, so no items carry over. Failures are compared as status codes obtained through
 * statusOf.
 */
#include "core/store/KeychainKey.h"
#include "tests/support/FakeKeyring.h"
#include "tests/support/KeychainStatus.h"

#include <gtest/gtest.h>

using namespace vanto;
using vanto::testing::FakeKeyring;
using vanto::testing::statusOf;

namespace {

constexpr std::string_view service = "app.vanto.Vanto";
constexpr std::string_view account = "history-key";

TEST(KeychainKey, CreatesTheKeyOnceAndLoadsItAfterwards) {
    FakeKeyring keyring;
    const SymmetricKey key = KeychainKey::loadOrCreate(keyring, service, account, false);

    const auto item = keyring.item(service, account);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->secret, Bytes(key.bytes.begin(), key.bytes.end()));
    EXPECT_EQ(item->label, "Vanto history key");
    EXPECT_EQ(KeychainKey::loadOrCreate(keyring, service, account, false), key);
    // Must come before the call below, which uses another service name and so adds a second item
    // to the same keyring.
    EXPECT_EQ(keyring.addCount(), 1);
    EXPECT_NE(KeychainKey::loadOrCreate(keyring, "app.vanto.Other", account, false), key);
}

// Another first start stores its key between this one's look and its add.
class RacedKeyring : public FakeKeyring {
public:
    // The first call plants the rival key but still reports nothing found, so loadOrCreate goes on
    // to add and meets an existing item. Later calls see the planted key.
    std::optional<Bytes> load(std::string_view service, std::string_view account, bool mayPrompt) override {
        if (!m_raced) {
            m_raced = true;
            put(service, account, Bytes(32, 0x42));
            return std::nullopt;
        }
        return FakeKeyring::load(service, account, mayPrompt);
    }

private:
    bool m_raced = false;
};

TEST(KeychainKey, AKeyMadeMeanwhileByAnotherStartIsTheOneUsed) {
    RacedKeyring keyring;
    EXPECT_EQ(KeychainKey::loadOrCreate(keyring, service, account, false), *SymmetricKey::fromBytes(Bytes(32, 0x42)));
    EXPECT_EQ(keyring.item(service, account)->secret, Bytes(32, 0x42));
}

TEST(KeychainKey, AStoredItemOfAnotherLengthIsRefusedAndLeftAlone) {
    // 31 and 33 sit on either side of the accepted 32 bytes, and 0 covers an item that exists but
    // is empty, which must not count as missing.
    for (std::size_t length : {0, 16, 31, 33}) {
        FakeKeyring keyring;
        keyring.put(service, account, Bytes(length, 0xAB), "theirs");
        EXPECT_EQ(statusOf([&] { KeychainKey::loadOrCreate(keyring, service, account, false); }), 0) << length;
        EXPECT_EQ(keyring.item(service, account)->secret, Bytes(length, 0xAB));
        EXPECT_EQ(keyring.addCount(), 0);
    }
}

TEST(KeychainKey, KeyringFailuresPassThroughAndNothingIsCreated) {
    FakeKeyring keyring;
    keyring.setLocked(true);
    EXPECT_EQ(statusOf([&] { KeychainKey::loadOrCreate(keyring, service, account, false); }), KeyringStatus::locked);
    // The keyring is still locked; only the permission to prompt differs, and that changes the
    // expected status.
    EXPECT_EQ(statusOf([&] { KeychainKey::loadOrCreate(keyring, service, account, true); }),
              KeyringStatus::promptDismissed);
    keyring.setReachable(false);
    EXPECT_EQ(statusOf([&] { KeychainKey::loadOrCreate(keyring, service, account, true); }),
              KeyringStatus::notAvailable);
    EXPECT_EQ(keyring.addCount(), 0);

    // The lock set at the top was never lifted, so this load succeeds only because the prompt now
    // unlocks.
    keyring.setReachable(true);
    keyring.setPromptUnlocks(true);
    const SymmetricKey key = KeychainKey::loadOrCreate(keyring, service, account, true);
    // Three calls allowed a prompt, but the one on the unreachable keyring adds none: one
    // dismissed plus one that unlocked makes 2.
    EXPECT_EQ(keyring.promptCount(), 2);
    EXPECT_EQ(keyring.item(service, account)->secret, Bytes(key.bytes.begin(), key.bytes.end()));
}

TEST(KeychainKey, CopyIfMissingWritesOnlyWhenTheTargetHasNoneAndTheSourceHasOne) {
    const Bytes source(32, 0x11);
    {
        FakeKeyring keyring;
        keyring.put("old", account, Bytes(16, 0x22));  // would throw if it were read
        keyring.put("new", account, Bytes(32, 0x33), "theirs");
        EXPECT_FALSE(KeychainKey::copyIfMissing(keyring, "old", "new", false));
        EXPECT_EQ(keyring.item("new", account)->secret, Bytes(32, 0x33));
    }
    {
        FakeKeyring keyring;
        EXPECT_FALSE(KeychainKey::copyIfMissing(keyring, "old", "new", false));
        EXPECT_FALSE(keyring.item("new", account));
    }
    {
        FakeKeyring keyring;
        keyring.put("old", account, source, "old label");
        EXPECT_TRUE(KeychainKey::copyIfMissing(keyring, "old", "new", false));
        EXPECT_EQ(keyring.item("new", account)->secret, source);
        // The copy gets the standard label, not the source's "old label".
        EXPECT_EQ(keyring.item("new", account)->label, "Vanto history key");
        EXPECT_EQ(keyring.item("old", account)->secret, source);
        EXPECT_EQ(keyring.item("old", account)->label, "old label");
    }
}

TEST(KeychainKey, RemoveTreatsAMissingItemAsRemoved) {
    FakeKeyring keyring;
    // Nothing is stored yet, so this call passes only if it does not throw.
    KeychainKey::remove(keyring, service, account, false);
    KeychainKey::loadOrCreate(keyring, service, account, false);
    KeychainKey::remove(keyring, service, account, false);
    EXPECT_FALSE(keyring.item(service, account));
}

}  // namespace
