// Started while the keyring is locked, vanto captures at once, keeps the session in memory and saves it once the
// keyring is unlocked (here with its password, so that no prompt is involved), with the key it had, never a second
// one; also while its own unlock prompt is still open.
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/e2e/support/VantoSession.h"
#include "tests/platform/session/HeldPrompter.h"
#include "tests/platform/session/SecretServiceControl.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace vanto;
using namespace vanto::testing;

namespace {

TEST(LockedKeyring, TheSessionReachesTheFileOnceTheKeyringUnlocks) {
    ensureApplication();
    SecretServiceControl keyringControl;
    // The key of an earlier run.
    SecretServiceKeyring keyring;
    const SymmetricKey key = KeychainKey::loadOrCreate(keyring, "app.vanto.Vanto", KeychainKey::historyAccount, false);
    ASSERT_TRUE(keyringControl.lock());

    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    // Here the keyring's prompt cannot open (the bus has no display): the keyring is read once more, then waited for.
    EXPECT_TRUE(waitUntil([&] {
        return vanto.log().contains("app.vanto.Vanto.store critical: History will not be saved this session");
    })) << vanto.log().toStdString();
    copy("copied while locked");
    copy("selected while locked", "primary");
    ASSERT_EQ(runVanto({"--add-selection"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(databaseFile()));

    ASSERT_EQ(keyringControl.unlock(), "");
    ASSERT_TRUE(vanto.waitForLine("app.vanto.Vanto.store info: The keyring is open: the history is saved from now on"))
        << vanto.log().toStdString();
    ASSERT_TRUE(waitUntil([] { return stores("selected while locked") && stores("copied while locked"); }));
    EXPECT_EQ(keyringControl.items("app.vanto.Vanto", "history-key").size(), 1);
    EXPECT_EQ(KeychainKey::loadOrCreate(keyring, "app.vanto.Vanto", KeychainKey::historyAccount, false).bytes,
              key.bytes);
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
}

TEST(LockedKeyring, CapturesWhileItsUnlockPromptIsOpenAndAnUnlockElsewhereEndsTheWait) {
    ensureApplication();
    SecretServiceControl keyringControl;
    SecretServiceKeyring keyring;
    (void)KeychainKey::loadOrCreate(keyring, "app.vanto.Vanto", KeychainKey::historyAccount, false);
    HeldPrompter prompter;
    ASSERT_TRUE(prompter.isServing());
    ASSERT_TRUE(keyringControl.lock());

    VantoProcess vanto;
    ASSERT_TRUE(waitUntil([&] { return prompter.prompts() > 0; })) << vanto.log().toStdString();
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    copy("copied while the prompt is open");
    ASSERT_TRUE(waitUntil([&] { return vanto.log().contains("app.vanto.Vanto.capture info: Recorded a copy (text)"); }))
        << vanto.log().toStdString();

    // Another application's prompt, or the user's keyring tool, unlocks it; vanto's own prompt is still open.
    ASSERT_EQ(keyringControl.unlock(), "");
    ASSERT_TRUE(vanto.waitForLine("app.vanto.Vanto.store info: The keyring is open: the history is saved from now on"))
        << vanto.log().toStdString();
    ASSERT_TRUE(waitUntil([] { return stores("copied while the prompt is open"); }));
    EXPECT_FALSE(vanto.log().contains("History will not be saved this session")) << vanto.log().toStdString();
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
}

}  // namespace
