// keyring tests get an unlocked gnome-keyring of their own, as the default collection, and no display.
#include "Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace vanto::testing;

namespace {
std::string secretService(const std::string& path, const std::string& call) {
    return trimmed(
        shell("dbus-send --session --print-reply=literal --dest=org.freedesktop.secrets " + path + " " + call).output);
}
}  // namespace

TEST(IsolationKeyring, SecretsGoToTheUnlockedDefaultCollectionWithNoDisplayToPromptOn) {
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);

    const std::string collection =
        secretService("/org/freedesktop/secrets", "org.freedesktop.Secret.Service.ReadAlias string:default");
    ASSERT_EQ(collection.rfind("/org/freedesktop/secrets/collection/", 0), 0u) << collection;
    EXPECT_EQ(secretService(collection,
                            "org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection "
                            "string:Locked"),
              "variant       boolean false");

    ASSERT_EQ(shell("printf 's3cret ✓' | secret-tool store --label='Isolation proof' service vanto-isolation "
                    "account proof")
                  .status,
              0);
    EXPECT_EQ(shell("secret-tool lookup service vanto-isolation account proof").output, "s3cret ✓");
    // Unlocked items first, then locked ones; the item sits in the default collection.
    const std::string found = secretService("/org/freedesktop/secrets",
                                            "org.freedesktop.Secret.Service.SearchItems "
                                            "dict:string:string:service,vanto-isolation,account,proof");
    EXPECT_NE(found.find(collection + "/"), std::string::npos) << found;
}

TEST(IsolationKeyring, ASessionLeavesNoProcessAndNoFolderBehind) {
    // A nested session reports its folder, its bus and keyring daemons, and leaves a process running.
    const ShellResult session =
        shell(VANTO_SOURCE_DIR
              "/tests/support/isolated keyring sh -c '"
              "echo \"$HOME\"; "
              "for name in org.freedesktop.DBus org.freedesktop.secrets; do "
              "dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
              "org.freedesktop.DBus.GetConnectionUnixProcessID string:$name | sed \"s/.*uint32 //\"; done; "
              "sleep 1000 >/dev/null & echo $!'");
    ASSERT_EQ(session.status, 0);
    std::istringstream lines(session.output);
    std::string home;
    long busPid = 0, keyringPid = 0, leftPid = 0;
    ASSERT_TRUE(lines >> home >> busPid >> keyringPid >> leftPid) << session.output;

    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(home).parent_path())) << home;
    EXPECT_FALSE(isRunning(busPid));
    EXPECT_FALSE(isRunning(keyringPid));
    EXPECT_FALSE(isRunning(leftPid));
}
