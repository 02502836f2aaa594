// The login item as an XDG autostart entry in the test's own config folder.
#include "platform/linux/XdgAutostartLoginItem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace vanto;

namespace {

// Starts and leaves each test without an autostart folder. The whole folder is deleted, so
// XDG_CONFIG_HOME must point to a disposable place before these tests run.
class LoginItemTest : public ::testing::Test {
protected:
    LoginItemTest() { clear(); }
    ~LoginItemTest() override { clear(); }

    static void clear() {
        const QString folder = QFileInfo(XdgAutostartLoginItem::defaultPath()).path();
        // A test may have left a plain file where the folder belongs. This removes such a file and
        // fails harmlessly on a real folder, which the next line deletes with its contents.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
    }
    static void writeEntry(const QByteArray& contents) {
        QDir().mkpath(QFileInfo(XdgAutostartLoginItem::defaultPath()).path());
        QFile file(XdgAutostartLoginItem::defaultPath());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    static QByteArray entry() {
        QFile file(XdgAutostartLoginItem::defaultPath());
        // A missing entry and an empty one both read as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The blank in the path makes the two notations differ: Exec needs quotes around it, TryExec
    // takes it as it is.
    XdgAutostartLoginItem item{QStringLiteral("/opt/My Apps/vanto")};
};

TEST_F(LoginItemTest, RegisteringWritesAnEntryThatStartsThisProgram) {
    EXPECT_EQ(item.path(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/app.vanto.Vanto.desktop");
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    const QByteArray written = entry();
    EXPECT_TRUE(written.startsWith("[Desktop Entry]\n")) << written.toStdString();
    // The newlines on both sides make each match a complete line, not a part of a longer one.
    for (const char* line : {"\nType=Application\n", "\nName=Vanto\n", "\nTryExec=/opt/My Apps/vanto\n",
                             "\nExec=\"/opt/My Apps/vanto\"\n"})
        EXPECT_TRUE(written.contains(line)) << line;
    // The session reads it as any other desktop entry.
    QProcess validate;
    // Complaints on either output channel end up in what is read below.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {item.path()});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAll(), "");

    // TryExec is a plain string, in which only a backslash is escaped.
    EXPECT_EQ(XdgAutostartLoginItem(QStringLiteral("/opt/a\\b/vanto")).registerItem(), std::nullopt);
    // The path /opt/a\b/vanto has one backslash and the entry two. The second object wrote to the
    // same default path, replacing the first entry.
    EXPECT_TRUE(entry().contains("\nTryExec=/opt/a\\\\b/vanto\n")) << entry().toStdString();

    // Removes the entry the other object wrote: what counts is the file, not which object
    // registered it.
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(item.path()));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    // Never registered counts as unregistered.
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
}

TEST_F(LoginItemTest, AnEntryTheSessionSkipsIsNotRegisteredUntilRegisteredAgain) {
    // Either key can switch an entry off, with or without blanks around the equals sign. Only the
    // [Desktop Entry] group counts: the last case has Hidden=true under an action and stays
    // enabled.
    const std::vector<std::pair<QByteArray, LoginItem::Status>> cases = {
        {"[Desktop Entry]\nExec=vanto\nHidden=true\n", LoginItem::Status::notRegistered},
        {"[Desktop Entry]\nExec=vanto\nHidden = true\n", LoginItem::Status::notRegistered},
        {"[Desktop Entry]\nExec=vanto\nX-GNOME-Autostart-enabled=false\n", LoginItem::Status::notRegistered},
        {"[Desktop Entry]\nExec=vanto\nHidden=false\nX-GNOME-Autostart-enabled=true\n", LoginItem::Status::enabled},
        {"[Desktop Entry]\nExec=vanto\n[Desktop Action open]\nHidden=true\n", LoginItem::Status::enabled},
    };
    for (const auto& [contents, status] : cases) {
        writeEntry(contents);
        EXPECT_EQ(item.status(), status) << contents.toStdString();
    }
    // Registering must replace an entry that was switched off, not take the existing file as done.
    writeEntry("[Desktop Entry]\nExec=vanto\nHidden=true\n");
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
}

TEST_F(LoginItemTest, AWriteThatFailsIsAnError) {
    const QString folder = QFileInfo(XdgAutostartLoginItem::defaultPath()).path();
    // Where the folder should be, a file.
    QDir().mkpath(QFileInfo(folder).path());
    // Opening for writing creates the empty file; the temporary object closes it at the end of the
    // statement.
    QFile(folder).open(QIODevice::WriteOnly);
    EXPECT_NE(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    // The file has to go, or the folders below could not be created.
    clear();

    // Where the entry should be, a folder that cannot be replaced.
    QDir().mkpath(item.path() + "/inside");
    // The entry's path is now a folder with something in it, so neither writing nor removing a
    // file there can succeed. Unlike a missing entry, this makes unregistering an error.
    EXPECT_NE(item.registerItem(), std::nullopt);
    EXPECT_NE(item.unregisterItem(), std::nullopt);
}

TEST(XdgAutostartExec, TheProgramIsOneQuotedArgument) {
    // For /a\b, quoting turns one backslash into two and the value's escaping turns those into
    // four. A percent sign is doubled because a single one starts a field code in Exec. Paths with
    // a newline or tab give no argument at all.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"/usr/bin/vanto", "\"/usr/bin/vanto\""},
        {"/opt/My Apps/vanto", "\"/opt/My Apps/vanto\""},
        // Quoting escapes ", `, $ and \ with a backslash; the value's own escaping then doubles every backslash.
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/100%/vanto", "\"/100%%/vanto\""},
        {"/née/vanto", "\"/née/vanto\""},
        {"/a\nb", std::nullopt},
        {"/a\tb", std::nullopt},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_EQ(XdgAutostartLoginItem::execArgument(program), expected) << program.toStdString();
}

}  // namespace
