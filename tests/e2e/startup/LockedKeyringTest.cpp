// Started while the keyring is locked, vanto captures at once, keeps the session in memory and saves it once the
// keyring is unlocked (here with its password, so that no prompt is involved), with the key it had, never a second
// one; also while its own unlock prompt is still open.
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/e2e/support/VantoSession.h"
#include "tests/platform/linux/HeldPrompter.h"
#include "tests/platform/linux/SecretServiceControl.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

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

// However the copy, the unlock and the opening of the history interleave, the copy joins the saved history and
// stays. Rounds alternate the copy's moment: before the unlock, at the same moment, and once the history is loaded.
// VANTO_UNLOCK_ROUNDS sets how many (a longer run hunts for races).
TEST(LockedKeyring, EveryCopyMadeAroundALateUnlockIsKept) {
    ensureApplication();
    SecretServiceControl keyringControl;
    const int rounds = qEnvironmentVariableIntValue("VANTO_UNLOCK_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("VANTO_UNLOCK_ROUNDS")
                           : 6;
    // The history of the tests before this one goes: the counts below are this test's own.
    std::filesystem::remove_all(databaseFile().parent_path());
    {
        // A saved history of earlier sessions.
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
        for (int i = 0; i < 5; ++i) {
            copy(QStringLiteral("saved earlier %1").arg(i));
            ASSERT_TRUE(waitUntil([&] { return stores("saved earlier " + std::to_string(i)); }))
                << vanto.log().toStdString();
        }
        EXPECT_EQ(vanto.stop(SIGTERM), 0);
    }
    const auto copyNow = [](const QString& text) {
        QProcess::startDetached(QStringLiteral("sh"),
                                {"-c", "printf %s \"$0\" | xclip -selection clipboard -t UTF8_STRING -i", text});
    };
    for (int round = 0; round < rounds; ++round) {
        const char* moments[] = {"before the unlock", "with the unlock", "after the load"};
        const std::string moment = moments[round % 3];
        SCOPED_TRACE(std::to_string(round) + ", " + moment);
        const QString text = QStringLiteral("copied in round %1").arg(round);
        ASSERT_TRUE(keyringControl.lock());
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return vanto.log().contains("History will not be saved this session"); }))
            << vanto.log().toStdString();
        if (moment == "before the unlock") {
            copy(text);
            ASSERT_TRUE(waitUntil([&] { return vanto.log().count("Recorded a copy (text)") == 1; }));
            ASSERT_EQ(keyringControl.unlock(), "");
        } else if (moment == "with the unlock") {
            copyNow(text);
            ASSERT_EQ(keyringControl.unlock(), "");
        } else {
            ASSERT_EQ(keyringControl.unlock(), "");
            ASSERT_TRUE(vanto.waitForLine(
                QStringLiteral("app.vanto.Vanto.store info: History loaded: %1 items").arg(5 + round)))
                << vanto.log().toStdString();
            copy(text);
        }
        EXPECT_TRUE(waitUntil([&] { return stores(text.toStdString()); })) << vanto.log().toStdString();
        EXPECT_EQ(vanto.stop(SIGTERM), 0);
        const std::vector<std::string> titles = storedTitles();
        EXPECT_EQ(titles.size(), 6u + round) << ::testing::PrintToString(titles) << "\n" << vanto.log().toStdString();
    }
}

}  // namespace
