// The real vanto started with a sample history: it fills the history in memory, takes its name on the bus, and
// leaves no history file, no records of protected items and no temporary files behind.
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>

using namespace vanto;
using namespace vanto::testing;

namespace {

const QString busName = QStringLiteral("app.vanto.Vanto");

std::filesystem::path temporaryFolder() {
    return std::filesystem::path(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString()) / "vanto";
}

QJsonObject savedDefaults() {
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vanto/app.vanto.Vanto.json");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool isOnTheBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(busName).value();
}

// As the desktop file's Quit action does.
void quitThroughTheBus() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(busName, "/app/vanto/Vanto", "org.freedesktop.Application", "ActivateAction");
    call << QStringLiteral("quit") << QVariantList() << QVariantMap();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

class SampleStart : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        std::filesystem::remove_all(databaseFile().parent_path());
        writeDefaults("{}");
    }

    // Starts vanto, waits for its name on the bus and its sample history, quits it through the bus and waits
    // for its end. The log line that counts the samples.
    QString startAndQuit(const QStringList& arguments) {
        VantoProcess vanto(arguments);
        EXPECT_TRUE(waitUntil(isOnTheBus)) << vanto.log().toStdString();
        const QRegularExpression samples("app\\.vanto\\.Vanto\\.app info: (Sample history: \\d+ items) in \\d+ ms\n");
        EXPECT_TRUE(waitUntil([&] { return samples.match(vanto.log()).hasMatch(); })) << vanto.log().toStdString();
        EXPECT_TRUE(vanto.waitUntilWatching());
        whileRunning();
        quitThroughTheBus();
        // Signal 0 sends nothing: this only waits for the exit.
        EXPECT_EQ(vanto.stop(0), 0) << vanto.log().toStdString();
        return samples.match(vanto.log()).captured(1);
    }

    std::function<void()> whileRunning = [] {};
};

TEST_F(SampleStart, TheSeedHistoryLivesInMemoryOnly) {
    whileRunning = [] { EXPECT_TRUE(std::filesystem::is_regular_file(temporaryFolder() / "Launch-plan.pdf")); };
    EXPECT_EQ(startAndQuit({"--seed"}), "Sample history: 21 items");
    EXPECT_FALSE(std::filesystem::exists(databaseFile()));
    EXPECT_FALSE(std::filesystem::exists(temporaryFolder()));
    // The card item was removed at quit, and nothing says so.
    EXPECT_FALSE(savedDefaults().contains("removedSecrets"));
    EXPECT_FALSE(savedDefaults().contains("shortcutTipOpensLeft"));
}

TEST_F(SampleStart, TheDemoWinsOverTheSeedAndHidesTheShortcutTip) {
    EXPECT_EQ(startAndQuit({"--seed", "--demo"}), "Sample history: 10 items");
    EXPECT_FALSE(std::filesystem::exists(databaseFile()));
    EXPECT_EQ(savedDefaults().value("shortcutTipOpensLeft").toObject().value("value").toInt(-1), 0);
}

}  // namespace
