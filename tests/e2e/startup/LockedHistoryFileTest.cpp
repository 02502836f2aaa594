// Another program holds the history file locked when vanto starts (the sqlite3 shell in exclusive mode, as a backup
// or a sync tool may): vanto captures at once and says that copies are not saved yet, and once the lock goes it
// loads the saved history and saves every copy made before, during and after the lock. Killed while a deletion waits
// for the lock, it makes the deletion at the next start and says how many copies it lost; killed inside the undo
// window of a removal in the panel, it makes that deletion at the next start too, and keeps what was undone.
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The sqlite3 shell, as another process, holding the file in exclusive mode until it quits.
class SqliteShellLock {
public:
    explicit SqliteShellLock(const std::filesystem::path& file) {
        m_shell.start(QStringLiteral("sqlite3"), {QString::fromStdString(file.string())});
        m_shell.waitForStarted();
        m_shell.write("PRAGMA locking_mode = EXCLUSIVE;\nBEGIN IMMEDIATE;\nCOMMIT;\n.print held\n");
    }
    ~SqliteShellLock() { release(); }

    bool isHeld() {
        return waitUntil([&] {
            m_output += m_shell.readAllStandardOutput();
            return m_output.contains("held\n");
        });
    }
    void release() {
        if (m_shell.state() == QProcess::NotRunning) return;
        m_shell.write(".quit\n");
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(30000);
    }

private:
    QProcess m_shell;
    QByteArray m_output;
};

QString defaultsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vanto/app.vanto.Vanto.json";
}

QJsonObject savedDefaults() {
    QFile file(defaultsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The ids of the deletions recorded as not made yet.
std::size_t unmadeDeletionCount() {
    const QJsonObject deletions = savedDefaults()["unmadeDeletions"].toObject()["value"].toObject();
    return static_cast<std::size_t>(deletions["ids"].toObject()["value"].toArray().size());
}

// Started under the lock: it watches the clipboard and has said that the file is locked.
bool meetsTheLock(VantoProcess& vanto) {
    return vanto.waitUntilWatching() &&
           vanto.waitForLine(QStringLiteral("app.vanto.Vanto.store critical: The history file is locked by another "
                                            "program: SQLite error 5: database is locked"),
                             60s);
}

void copyAndWait(VantoProcess& vanto, const QString& text, int recorded) {
    copy(text);
    ASSERT_TRUE(waitUntil([&] { return vanto.log().count("Recorded a copy (text)") == recorded; }))
        << vanto.log().toStdString();
}

TEST(LockedHistoryFile, EveryCopyMadeBeforeDuringAndAfterTheLockIsKept) {
    ensureApplication();
    std::vector<std::string> expected;
    {
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
        for (int i = 0; i < 4; ++i) {
            const QString text = QStringLiteral("before %1").arg(i);
            copy(text);
            ASSERT_TRUE(waitUntil([&] { return stores(text.toStdString()); })) << vanto.log().toStdString();
            expected.insert(expected.begin(), text.toStdString());
        }
        EXPECT_EQ(vanto.stop(SIGTERM), 0);
    }

    SqliteShellLock lock(databaseFile());
    ASSERT_TRUE(lock.isHeld());
    VantoProcess vanto;
    ASSERT_TRUE(meetsTheLock(vanto)) << vanto.log().toStdString();
    for (int i = 0; i < 5; ++i) {
        copyAndWait(vanto, QStringLiteral("during %1").arg(i), i + 1);
        expected.insert(expected.begin(), "during " + std::to_string(i));
    }

    lock.release();
    for (int i = 0; i < 4; ++i) {
        copyAndWait(vanto, QStringLiteral("after %1").arg(i), 5 + i + 1);
        expected.insert(expected.begin(), "after " + std::to_string(i));
    }
    // The next attempt comes within a minute.
    ASSERT_TRUE(vanto.waitForLine(
        QStringLiteral("app.vanto.Vanto.store info: The history file is free again: the history is saved from now on"),
        120s))
        << vanto.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return storedTitles() == expected; }));
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
    EXPECT_EQ(storedTitles(), expected) << vanto.log().toStdString();
    EXPECT_FALSE(vanto.log().contains("History will not be saved this session")) << vanto.log().toStdString();
    EXPECT_FALSE(vanto.log().contains("Saving failed")) << vanto.log().toStdString();
}

TEST(LockedHistoryFile, ADeletionWaitingWhenVantoIsKilledIsMadeAtTheNextStart) {
    ensureApplication();
    std::filesystem::remove_all(databaseFile().parent_path());
    {
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
        for (const QString& text : {QStringLiteral("kept"), QStringLiteral("deleted")}) {
            copy(text);
            ASSERT_TRUE(waitUntil([&] { return stores(text.toStdString()); })) << vanto.log().toStdString();
        }
        EXPECT_EQ(vanto.stop(SIGTERM), 0);
    }
    // The last session quit before it could delete the row.
    QString deleted;
    for (const ClipItem& item : storedItems())
        if (item.title() == "deleted") deleted = QString::fromStdString(item.id.text());
    QJsonObject defaults = savedDefaults();
    defaults["unmadeDeletions"] = QJsonObject{
        {"type", "dict"},
        {"value",
         QJsonObject{
             {"everything", QJsonObject{{"type", "bool"}, {"value", false}}},
             {"ids", QJsonObject{{"type", "array"},
                                 {"value", QJsonArray{QJsonObject{{"type", "string"}, {"value", deleted}}}}}}}}};
    writeDefaults(QJsonDocument(defaults).toJson());

    // This one meets a lock, and is killed while the deletion and a copy wait for it.
    {
        SqliteShellLock lock(databaseFile());
        ASSERT_TRUE(lock.isHeld());
        VantoProcess vanto;
        ASSERT_TRUE(meetsTheLock(vanto)) << vanto.log().toStdString();
        copyAndWait(vanto, QStringLiteral("waiting"), 1);
        EXPECT_TRUE(waitUntil([] { return savedDefaults().contains("unsavedCopies"); })) << vanto.log().toStdString();
        EXPECT_TRUE(savedDefaults().contains("unmadeDeletions"));
        vanto.stop(SIGKILL);
    }

    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitForLine(QStringLiteral("app.vanto.Vanto.store info: History loaded: 1 items")))
        << vanto.log().toStdString();
    EXPECT_TRUE(vanto.log().contains("The last session quit with 1 copy not saved")) << vanto.log().toStdString();
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"kept"});
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
    EXPECT_FALSE(savedDefaults().contains("unmadeDeletions"));
}

// Deleted in the panel (Delete on the selected row, the newest), and one of two deletions undone (Ctrl+Z), then
// killed three seconds after the first: inside its undo window, before its row would have been deleted.
TEST(KilledHistory, ARemovalStaysMadeWhenVantoIsKilledInsideItsUndoWindow) {
    ensureApplication();
    std::filesystem::remove_all(databaseFile().parent_path());
    writeDefaults("{}");
    {
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
        for (const QString& text : {QStringLiteral("kept"), QStringLiteral("undone"), QStringLiteral("removed")}) {
            copy(text);
            ASSERT_TRUE(waitUntil([&] { return stores(text.toStdString()); })) << vanto.log().toStdString();
        }
        ASSERT_EQ(run("xdotool", {"key", "super+shift+v"}).status, 0);
        ASSERT_TRUE(waitUntil([&] { return vanto.log().contains("Popover opened in"); })) << vanto.log().toStdString();
        QElapsedTimer sinceRemoval;
        sinceRemoval.start();
        for (const auto& [key, recorded] : {std::pair{"Delete", 1}, {"Delete", 2}, {"ctrl+z", 1}}) {
            ASSERT_EQ(run("xdotool", {"key", key}).status, 0);
            ASSERT_TRUE(waitUntil([&] { return unmadeDeletionCount() == std::size_t(recorded); }))
                << key << "\n"
                << vanto.log().toStdString();
        }
        ASSERT_LT(sinceRemoval.elapsed(), 3000) << "still inside the undo window";
        QTest::qWait(3000 - int(sinceRemoval.elapsed()));
        vanto.stop(SIGKILL);
    }

    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitForLine(QStringLiteral("app.vanto.Vanto.store info: History loaded: 2 items")))
        << vanto.log().toStdString();
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"undone", "kept"}));
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
    EXPECT_FALSE(savedDefaults().contains("unmadeDeletions"));
}

}  // namespace
