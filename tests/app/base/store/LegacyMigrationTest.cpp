// The migration from the earlier edition over the fakes' defaults and keyring, with real folders in the test's
// own data folder: the one-time steps at start, the history taken over with its key, and the leftovers removed.
#include "app/base/store/DataFolder.h"
#include "app/base/store/LegacyMigration.h"
#include "core/store/KeychainKey.h"
#include "platform/fake/FakeDefaults.h"
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/app/base/store/EarlierEdition.h"
#include "tests/support/FakeKeyring.h"
#include "tests/support/KeychainStatus.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* service = "app.vanto.Vanto";
const std::string oldService(LegacyMigration::oldBundleID);
const std::string account(KeychainKey::historyAccount);

DefaultsValue text(const char* value) {
    return DefaultsValue{std::string(value)};
}

class LegacyMigrationTest : public ::testing::Test {
public:
    LegacyMigrationTest() {
        clearFolders();
        earlierDefaults = defaults.domain(oldService);
    }
    ~LegacyMigrationTest() override { clearFolders(); }

    void clearFolders() {
        for (const fs::path& folder : {oldFolder, newFolder, elsewhere}) fs::remove_all(folder);
    }

    // The earlier edition's database and key, as it left them.
    void leaveEarlierHistory() {
        keyring.put(oldService, account, Bytes(earlierKey.bytes.begin(), earlierKey.bytes.end()));
        fs::create_directories(oldFolder);
        writeEarlierHistory(oldFolder, earlierKey, {"newest earlier", "older earlier"}, Date{800000000.0});
    }

    void takeOver() { LegacyMigration::takeOverHistory(keyring, service, oldFolder, newFolder, false); }

    std::optional<Bytes> appKey() const {
        const auto item = keyring.item(service, account);
        return item ? std::optional<Bytes>(item->secret) : std::nullopt;
    }

    const fs::path oldFolder = LegacyMigration::oldDataDirectory();
    const fs::path newFolder = DataFolder::path(DataFolder::vanto);
    const fs::path elsewhere = DataFolder::path("elsewhere");
    const SymmetricKey earlierKey = SymmetricKey::random();
    FakeDefaults defaults;
    std::unique_ptr<Defaults> earlierDefaults;
    FakeKeyring keyring;
    LogRecorder log;
};

TEST_F(LegacyMigrationTest, TheEarlierFoldersLieInTheDataFolder) {
    EXPECT_EQ(oldFolder.filename(), "tamberlin");
    EXPECT_EQ(oldFolder.parent_path(), newFolder.parent_path());
    EXPECT_EQ(oldFolder.parent_path(), fs::path(std::getenv("XDG_DATA_HOME")));
}

TEST_F(LegacyMigrationTest, AnotherIdentifierTouchesNothing) {
    earlierDefaults->set("hotKey", text("9:393216"));
    for (const char* identifier : {"", "app.vanto.Vanto.Dev", "APP.VANTO.VANTO", "app.tamberlin.Tamberlin"}) {
        EXPECT_EQ(LegacyMigration::run(identifier, defaults), std::nullopt) << identifier;
        EXPECT_EQ(defaults.entries(), std::nullopt) << identifier;
    }
    EXPECT_EQ(earlierDefaults->entries(), (DefaultsDictionary{{"hotKey", text("9:393216")}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LegacyMigrationTest, TheFirstRunCopiesOnlyWhatVantoLacksAndSetsBothFlags) {
    earlierDefaults->set("retentionDays", DefaultsValue{std::int64_t{3}});
    earlierDefaults->set("hotKey", text("9:393216"));
    earlierDefaults->set("onboarded", DefaultsValue{true});
    defaults.set("retentionDays", DefaultsValue{std::int64_t{7}});
    const std::size_t writesBefore = defaults.writes().size();

    EXPECT_EQ(LegacyMigration::run(service, defaults), oldFolder);
    EXPECT_EQ(defaults.entries(), (DefaultsDictionary{{"retentionDays", DefaultsValue{std::int64_t{7}}},
                                                      {"hotKey", text("9:393216")},
                                                      {"onboarded", DefaultsValue{true}},
                                                      {"removedTamberlinPermissions", DefaultsValue{true}},
                                                      {"migratedFromTamberlin", DefaultsValue{true}}}));
    // The permission flag is written before anything else is copied.
    EXPECT_EQ(defaults.writes().at(writesBefore), "removedTamberlinPermissions");

    // Later launches read the earlier settings no more, whatever they hold now.
    earlierDefaults->set("pasteMode", text("copyOnly"));
    earlierDefaults->set("hotKey", text("1:2"));
    EXPECT_EQ(LegacyMigration::run(service, defaults), oldFolder);
    EXPECT_EQ(defaults.value("pasteMode"), std::nullopt);
    EXPECT_EQ(defaults.value("hotKey"), text("9:393216"));
    EXPECT_EQ(log.count("Copied settings from the earlier Tamberlin app"), 1);
    // A step that cannot apply on Linux leaves no line in the log.
    EXPECT_EQ(log.count("No permission entries"), 0);
}

TEST_F(LegacyMigrationTest, WithoutEarlierSettingsOnlyTheFlagsAreWritten) {
    LegacyMigration::run(service, defaults);
    EXPECT_EQ(defaults.entries(), (DefaultsDictionary{{"removedTamberlinPermissions", DefaultsValue{true}},
                                                      {"migratedFromTamberlin", DefaultsValue{true}}}));
    EXPECT_EQ(log.count("Copied settings"), 0);
}

TEST_F(LegacyMigrationTest, TheHistoryMovesWithItsKeyAndBecomesOwnerOnly) {
    leaveEarlierHistory();
    for (const char* name : {"History.sqlite-wal", "History.sqlite-shm"}) {
        std::ofstream(oldFolder / name).flush();
        ::chmod((oldFolder / name).c_str(), 0644);
    }
    takeOver();

    EXPECT_EQ(appKey(), Bytes(earlierKey.bytes.begin(), earlierKey.bytes.end()));
    EXPECT_FALSE(fs::exists(oldFolder));
    EXPECT_EQ(modeOf(newFolder), 0700u);
    for (const char* name : {"History.sqlite", "History.sqlite-wal", "History.sqlite-shm"})
        EXPECT_EQ(modeOf(newFolder / name), 0600u) << name;
    EXPECT_EQ(storedTitles(newFolder / "History.sqlite", earlierKey),
              (std::vector<std::string>{"newest earlier", "older earlier"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Copied the history key from the earlier Tamberlin app",
                                                     "Moved history from the earlier Tamberlin app"}));

    // Nothing is left to do at the next launch.
    takeOver();
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(LegacyMigrationTest, TheHistoryStaysWhereVantoCouldNotReadIt) {
    const Bytes otherKey(32, 9);
    struct Case {
        const char* name;
        std::function<void(LegacyMigrationTest&)> arrange;
        // The line logged, if any.
        const char* line;
    };
    const std::vector<Case> cases = {
        {"Vanto has another key", [&](LegacyMigrationTest& t) { t.keyring.put(service, account, otherKey); },
         "History of the earlier Tamberlin app left in place: Vanto's history key does not read it"},
        {"the earlier key is gone", [](LegacyMigrationTest& t) { t.keyring.remove(oldService, account, false); },
         "History of the earlier Tamberlin app left in place: Vanto's history key does not read it"},
        {"Vanto's folder exists", [](LegacyMigrationTest& t) { fs::create_directories(t.newFolder); }, nullptr},
        {"a link stands at Vanto's folder",
         [](LegacyMigrationTest& t) { fs::create_directory_symlink(t.elsewhere, t.newFolder); }, nullptr},
        {"the earlier folder is a link",
         [](LegacyMigrationTest& t) {
             fs::rename(t.oldFolder, t.elsewhere);
             fs::create_directory_symlink(t.elsewhere, t.oldFolder);
         },
         "Moving history from the earlier Tamberlin app failed: the earlier folder is a link"},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        clearFolders();
        keyring = FakeKeyring();
        LogRecorder caseLog;
        leaveEarlierHistory();
        scenario.arrange(*this);
        takeOver();

        // The earlier database is where it was, readable with its key, and nothing of it reached Vanto's place.
        EXPECT_EQ(storedTitles(oldFolder / "History.sqlite", earlierKey).size(), 2u);
        EXPECT_FALSE(fs::exists(newFolder / "History.sqlite"));
        if (scenario.line) {
            EXPECT_EQ(caseLog.count(scenario.line), 1) << ::testing::PrintToString(caseLog.lines());
        }
        if (scenario.name == std::string("Vanto has another key")) {
            EXPECT_EQ(appKey(), otherKey);
        }
    }
}

TEST_F(LegacyMigrationTest, AnEarlierFolderWithoutADatabaseStaysButTheKeyIsCopied) {
    keyring.put(oldService, account, Bytes(earlierKey.bytes.begin(), earlierKey.bytes.end()));
    fs::create_directories(oldFolder / "Images");
    takeOver();
    EXPECT_TRUE(fs::exists(oldFolder / "Images"));
    EXPECT_FALSE(fs::exists(newFolder));
    EXPECT_EQ(appKey(), Bytes(earlierKey.bytes.begin(), earlierKey.bytes.end()));
}

TEST_F(LegacyMigrationTest, AKeyringOutOfReachMovesNothingAndSaysSo) {
    leaveEarlierHistory();
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "absent");
        keyring.setLocked(locked);
        keyring.setReachable(locked);
        const std::int32_t expected = locked ? KeyringStatus::locked : KeyringStatus::notAvailable;
        EXPECT_EQ(statusOf([&] { takeOver(); }), expected);
        EXPECT_TRUE(fs::exists(oldFolder / "History.sqlite"));
        EXPECT_FALSE(fs::exists(newFolder));
    }
    keyring.setLocked(false);
    EXPECT_EQ(appKey(), std::nullopt);
    EXPECT_EQ(log.count("History of the earlier Tamberlin app left in place for now: "), 2);
}

TEST_F(LegacyMigrationTest, LeftoversOfAnEarlierEditionThatNeverWasAreNoError) {
    LegacyMigration::removeLeftovers(keyring, defaults);
    EXPECT_FALSE(fs::exists(oldFolder));
    EXPECT_EQ(earlierDefaults->entries(), std::nullopt);
}

TEST_F(LegacyMigrationTest, RemovingLeftoversTakesOnlyTheEarlierEditionsFolderKeyAndSettings) {
    leaveEarlierHistory();
    keyring.put(service, account, Bytes(32, 1));
    earlierDefaults->set("hotKey", text("1:2"));
    defaults.set("hotKey", text("9:393216"));
    fs::create_directories(newFolder);

    LegacyMigration::removeLeftovers(keyring, defaults);
    EXPECT_FALSE(fs::exists(oldFolder));
    EXPECT_EQ(keyring.item(oldService, account), std::nullopt);
    EXPECT_EQ(earlierDefaults->entries(), std::nullopt);
    EXPECT_TRUE(fs::exists(newFolder));
    EXPECT_EQ(appKey(), Bytes(32, 1));
    EXPECT_EQ(defaults.value("hotKey"), text("9:393216"));
}

TEST_F(LegacyMigrationTest, DataFoldersAreDeletedOnlyAtTheirExactPlaceAndNeverThroughALink) {
    fs::create_directories(elsewhere / "inner");
    std::ofstream(elsewhere / "inner" / "keep").flush();
    fs::create_directory_symlink(elsewhere, newFolder);
    const fs::path dataHome = newFolder.parent_path();
    for (const fs::path& refused : {fs::path(), fs::path("vanto"), fs::path("./vanto"), elsewhere, elsewhere / "inner",
                                    dataHome, dataHome / "vanto" / "inner", newFolder}) {
        EXPECT_TRUE(DataFolder::remove(refused, DataFolder::vanto)) << refused;
        EXPECT_TRUE(fs::exists(elsewhere / "inner" / "keep")) << refused;
    }
    EXPECT_TRUE(fs::is_symlink(newFolder));

    // The real folder goes, links inside it as links.
    fs::remove(newFolder);
    fs::create_directories(newFolder / "inner");
    fs::create_directory_symlink(elsewhere, newFolder / "inner" / "link");
    EXPECT_FALSE(DataFolder::remove(dataHome / "x" / ".." / "vanto", DataFolder::vanto));
    EXPECT_FALSE(fs::exists(newFolder));
    EXPECT_TRUE(fs::exists(elsewhere / "inner" / "keep"));
}

}  // namespace
