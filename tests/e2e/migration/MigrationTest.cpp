// vanto started over what the earlier edition left (its history folder, its key, its settings) lists that history,
// saves to it as its own, and leaves it owner-only in its own folder.
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"
#include "tests/app/base/store/EarlierEdition.h"
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <ctime>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

TEST(Migration, VantoTakesOverTheEarlierEditionsHistoryKeyAndSettings) {
    ensureApplication();
    const SymmetricKey earlierKey = SymmetricKey::random();
    SecretServiceKeyring keyring;
    keyring.add(Bytes(earlierKey.bytes.begin(), earlierKey.bytes.end()), "app.tamberlin.Tamberlin",
                KeychainKey::historyAccount, "Tamberlin history key", false);
    const fs::path earlierFolder = databaseFile().parent_path().parent_path() / "tamberlin";
    fs::create_directories(earlierFolder);
    writeEarlierHistory(earlierFolder, earlierKey, {"from the earlier edition", "older still"},
                        Date::fromUnix(static_cast<double>(std::time(nullptr)) - 60.0));
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vanto";
    QDir().mkpath(configFolder);
    QFile earlierSettings(configFolder + "/app.tamberlin.Tamberlin.json");
    ASSERT_TRUE(earlierSettings.open(QIODevice::WriteOnly));
    earlierSettings.write(R"({"plainTextByDefault": {"type": "bool", "value": true}})");
    earlierSettings.close();

    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitForLine("app.vanto.Vanto.store info: History loaded: 2 items")) << vanto.log().toStdString();
    for (const char* line : {"app.vanto.Vanto.app info: Copied settings from the earlier Tamberlin app",
                             "app.vanto.Vanto.app info: Copied the history key from the earlier Tamberlin app",
                             "app.vanto.Vanto.app info: Moved history from the earlier Tamberlin app",
                             "app.vanto.Vanto.store info: History loaded: 2 items"})
        EXPECT_TRUE(vanto.log().contains(QString(line) + '\n')) << line << "\n" << vanto.log().toStdString();
    copy("copied after the move");
    ASSERT_TRUE(waitUntil([] { return stores("copied after the move"); }));
    EXPECT_EQ(vanto.stop(SIGTERM), 0);

    EXPECT_EQ(storedTitles(),
              (std::vector<std::string>{"copied after the move", "from the earlier edition", "older still"}));
    EXPECT_FALSE(fs::exists(earlierFolder));
    EXPECT_EQ(modeOf(databaseFile().parent_path()), 0700u);
    EXPECT_EQ(modeOf(databaseFile()), 0600u);

    QFile settings(configFolder + "/app.vanto.Vanto.json");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    for (const char* key : {"\"plainTextByDefault\"", "\"migratedFromTamberlin\"", "\"removedTamberlinPermissions\""})
        EXPECT_TRUE(written.contains(key)) << key << "\n" << written.toStdString();
}

}  // namespace
