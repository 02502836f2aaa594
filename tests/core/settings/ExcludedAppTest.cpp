/*
 * Pins down the list of apps excluded by default, its JSON form and the name shown for an entry.
 * The defaults must match in content and order, while isBuiltIn() accepts a wider set of ids than
 * defaults() returns. Encoding and decoding are checked as a pair, then decoding alone against
 * malformed input, where one incomplete entry makes the whole result nullopt.
 */
#include "core/settings/ExcludedApp.h"

#include <gtest/gtest.h>

#include <set>

using namespace vanto;

TEST(ExcludedApp, DefaultsAreThePasswordManagersOfDebianAndFlathubEachOnce) {
    std::vector<std::string> ids;
    std::set<std::string> names;
    for (const ExcludedApp& app : ExcludedApp::defaults()) {
        ids.push_back(app.bundleID);
        // insert() reports false in .second for a name already in the set, so two defaults sharing
        // a display name fail here even if their ids differ.
        EXPECT_TRUE(names.insert(app.name).second) << app.name << " twice";
        EXPECT_TRUE(ExcludedApp::isBuiltIn(app.bundleID));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"org.keepassxc.KeePassXC", "keepass2", "org.gnome.seahorse.Application",
                                             "org.gnome.World.Secrets", "org.kde.kwalletmanager5", "pwsafe", "qtpass",
                                             "com.bitwarden.desktop", "me.proton.Pass", "net.keeweb.KeeWeb"}));
    // Earlier versions' defaults are built in too; what the user adds is not.
    for (const char* id : {"com.apple.Passwords", "com.apple.keychainaccess", "bitwarden", "1password"})
        EXPECT_TRUE(ExcludedApp::isBuiltIn(id)) << id;
    EXPECT_FALSE(ExcludedApp::isBuiltIn("org.example.Editor"));
    // Ids are compared case-sensitively: this is the first default in lower case, and it must not
    // match.
    EXPECT_FALSE(ExcludedApp::isBuiltIn("org.keepassxc.keepassxc"));
}

TEST(ExcludedApp, ListRoundTripsThroughItsJson) {
    // The second entry holds a quote, a slash, a backslash and non-ASCII letters, so the round
    // trip fails if escaping is lost on either side.
    const std::vector<ExcludedApp> apps = {{"org.keepassxc.KeePassXC", "KeePassXC"}, {"a\"b", "Ünï/\\"}};
    EXPECT_EQ(ExcludedApp::encodeList({{"com.apple.Passwords", "Passwords"}}),
              R"([{"bundleID":"com.apple.Passwords","name":"Passwords"}])");
    EXPECT_EQ(ExcludedApp::decodeList(ExcludedApp::encodeList(apps)), apps);
    // An empty list decodes to an empty vector, which stays distinct from the nullopt given for
    // unreadable input.
    EXPECT_EQ(ExcludedApp::decodeList(ExcludedApp::encodeList({})), std::vector<ExcludedApp>{});
    // Bytes that are not UTF-8 are replaced, so the list stays writable and readable.
    EXPECT_EQ(ExcludedApp::decodeList(ExcludedApp::encodeList({{"x\xff", "y"}})),
              (std::vector<ExcludedApp>{{"x\xEF\xBF\xBD", "y"}}));
}

TEST(ExcludedApp, DecodingRefusesAnythingButAnArrayOfCompleteEntries) {
    // Key order doesn't matter and unknown keys are ignored.
    EXPECT_EQ(ExcludedApp::decodeList(R"([{"name":"A","bundleID":"a","extra":1}])"),
              (std::vector<ExcludedApp>{{"a", "A"}}));
    for (const char* json : {R"([{"bundleID":"a"}])", R"([{"name":"A"}])", R"([{"bundleID":1,"name":"A"}])",
                             R"({"bundleID":"a","name":"A"})", R"([["a","A"]])", "not json", ""})
        EXPECT_EQ(ExcludedApp::decodeList(json), std::nullopt) << json;
}

TEST(ExcludedApp, DisplayNamePrefersTheInstalledApplicationsName) {
    const ExcludedApp app{"org.keepassxc.KeePassXC", "KeePassXC (old)"};
    // Stands in for the lookup of installed apps: nullopt means not installed, and the "blank" id
    // is installed without a usable name. Both cases fall back to the stored name.
    auto installed = [](const std::string& id) -> std::optional<std::string> {
        if (id == "org.keepassxc.KeePassXC") return "KeePassXC";
        if (id == "blank") return "";
        return std::nullopt;
    };
    EXPECT_EQ(app.displayName(installed), "KeePassXC");
    EXPECT_EQ((ExcludedApp{"gone", "Gone App"}.displayName(installed)), "Gone App");
    EXPECT_EQ((ExcludedApp{"blank", "Stored"}.displayName(installed)), "Stored");
}
