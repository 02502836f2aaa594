// The real vanto on the test display, with the session's keyring: it keeps what is copied across starts, never
// writes protected copies, takes commands from other processes, stays the only instance, and reacts to the screen
// locking.
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QRegularExpression>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vanto;
using namespace vanto::testing;

namespace {

// A card number: a protected copy.
const QString cardNumber = QStringLiteral("4111 1111 1111 1111");

// Each test body runs after this SetUp, so a test that needs other settings calls writeDefaults
// itself, before it starts its VantoProcess.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because waitUntil runs Qt's event loop, which needs an application object.
        ensureApplication();
        // Each test starts with no history and default settings (the keyring and its key stay).
        std::filesystem::remove_all(databaseFile().parent_path());
        // The same file holds the records that removedSecretReasons reads, so this also drops the
        // ones an earlier test left.
        writeDefaults("{}");
    }
};

// The parameter is the number of the signal to stop with; Startup brings the empty history and
// settings.
class StopsCleanly : public Startup, public ::testing::WithParamInterface<int> {};

TEST_P(StopsCleanly, LogsThatItStartedAndExitsWithStatusZeroOnTheSignal) {
    VantoProcess vanto;
    // The signal is sent only after this line: before vanto handles signals, the default action
    // would end it, and stop reports such an end as -1, not 0.
    EXPECT_TRUE(vanto.waitForLine("app.vanto.Vanto.app info: Vanto started")) << vanto.log().toStdString();
    EXPECT_EQ(vanto.stop(GetParam()), 0) << vanto.log().toStdString();
}

// sigabbrev_np gives the name without its SIG prefix, so the two tests end in /TERM and /INT.
INSTANTIATE_TEST_SUITE_P(Signals, StopsCleanly, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Searches the raw bytes, without the key. A file that does not exist reads as empty, so the
// answer for it is false.
bool fileContains(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(text) != std::string::npos;
}

// The inner block ends the first vanto before its files are read; a second one then shows that the
// history is loaded and continued.
TEST_F(Startup, CopiesAreKeptAcrossStartsAndProtectedOnesNeverReachTheFile) {
    {
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
        copy("first copy");
        ASSERT_TRUE(waitUntil([] { return stores("first copy"); })) << vanto.log().toStdString();
        // Recorded through the selection service, which answers once the item is in the history.
        copy(cardNumber, "primary");
        const CommandResult added = runVanto({"--add-selection"});
        EXPECT_EQ(added.status, 0) << added.err.toStdString();
        copy("second copy");
        ASSERT_TRUE(waitUntil([] { return stores("second copy"); }));
        EXPECT_EQ(vanto.stop(SIGTERM), 0) << vanto.log().toStdString();
    }
    // Newest first, and the card is missing although it was added between these two.
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"second copy", "first copy"}));
    // Only a record that a protected item was there, never its value.
    EXPECT_EQ(removedSecretReasons(), std::vector<std::string>{"quit"});
    // The empty suffix is the database itself, "-wal" SQLite's write-ahead log, where recent
    // writes can sit before they are merged. "first copy" was just read with the key, so its
    // absence from the raw bytes shows that the contents are encrypted.
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path file = databaseFile().string() + suffix;
        EXPECT_FALSE(fileContains(file, "4111 1111")) << file;
        EXPECT_FALSE(fileContains(file, "first copy")) << file << " is not sealed";
    }

    VantoProcess again;
    ASSERT_TRUE(again.waitUntilWatching());
    // The two titles and the one removal record above add up to 3.
    EXPECT_TRUE(again.waitForLine("app.vanto.Vanto.store info: History loaded: 3 items")) << again.log().toStdString();
    copy("third copy");
    ASSERT_TRUE(waitUntil([] { return stores("third copy"); }));
    EXPECT_EQ(again.stop(SIGTERM), 0);
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"third copy", "second copy", "first copy"}));
}

// Every file of the session's own folders, read raw and with its Base64 runs decoded.
std::vector<std::pair<std::filesystem::path, std::string>> everyFileOfTheSession() {
    // Starts one level above HOME, so folders that lie beside it are searched too.
    const std::filesystem::path root = std::filesystem::path(qEnvironmentVariable("HOME").toStdString()).parent_path();
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    const QRegularExpression base64Run(QStringLiteral("[A-Za-z0-9+/]{12,}={0,2}"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied)) {
        // Passes over folders, and over sockets and pipes, where a read could block.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Latin-1 turns each byte into one character, so binary contents survive; decoding as
        // UTF-8 would replace invalid bytes.
        const QString latin = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // The newline keeps decoded text from joining the bytes before it into a false match. The
        // matches come from latin, taken before anything is appended, so Base64 inside Base64 is
        // not decoded again.
        for (auto runs = base64Run.globalMatch(latin); runs.hasNext();)
            bytes += "\n" + QByteArray::fromBase64(runs.next().captured().toLatin1()).toStdString();
        files.emplace_back(entry.path(), std::move(bytes));
    }
    return files;
}

// Unlike the card test above, this one searches the whole session, settings and logs included, for
// fragments of the secrets.
TEST_F(Startup, ProtectedCopiesLeaveNothingOfThemInAnyFile) {
    const QString copies[] = {QStringLiteral("Card 4242 4242 4242 4242 exp 09/27 cvc 731 name Ada Lovelace"),
                              QStringLiteral("password: Tr0ub4dor&3xY"), QStringLiteral("pwd=Ab12&Cd34;x")};
    {
        VantoProcess vanto;
        ASSERT_TRUE(vanto.waitUntilWatching());
        // Waits until the log counts exactly this many secrets (1, 2, then 3) before the next
        // copy, so that no copy replaces one that is not yet recorded.
        for (int recorded = 1; const QString& text : copies) {
            copy(text);
            ASSERT_TRUE(waitUntil([&] { return vanto.log().count("Recorded a copy (secret)") == recorded; }))
                << text.toStdString() << "\n"
                << vanto.log().toStdString();
            ++recorded;
        }
        // An ordinary copy after the secrets shows that vanto was still saving, so the search
        // below runs over a history that was really written.
        copy("plain words");
        ASSERT_TRUE(waitUntil([] { return stores("plain words"); }));
        EXPECT_EQ(vanto.stop(SIGTERM), 0);
    }
    EXPECT_EQ(removedSecretReasons(), (std::vector<std::string>{"quit", "quit", "quit"}));
    const std::vector<std::pair<std::filesystem::path, std::string>> files = everyFileOfTheSession();
    // With no files the loops below would pass without checking anything.
    ASSERT_FALSE(files.empty());
    // Fragments rather than whole texts: "Tr0ub4dor" and "&3xY" are the two sides of one password,
    // so a leak of only a part cut at the & is found as well.
    for (const char* part :
         {"4242 4242", "exp 09/27", "cvc 731", "Ada Lovelace", "Tr0ub4dor", "&3xY", "Ab12", "Cd34;x"})
        for (const auto& [path, bytes] : files)
            EXPECT_EQ(bytes.find(part), std::string::npos) << part << " in " << path;
}

TEST_F(Startup, ASecondStartHandsOverAndExits) {
    // Many times: a warning of Qt's at the exit came in some runs only.
    for (int run = 0; run < 40; ++run) {
        // The whole error output is compared, so a single extra line, such as a warning from Qt,
        // fails the run.
        const CommandResult notRunning = runVanto({"--resume"});
        ASSERT_EQ(notRunning.status, 1);
        ASSERT_EQ(notRunning.err.toStdString(), "vanto: Vanto is not running in this session (start it with vanto)\n")
            << "run " << run;
    }
    // No vanto is running here either, yet the error is about the duration: the argument is
    // checked before an instance is looked for.
    EXPECT_EQ(runVanto({"--pause", "2h"}).err.toStdString(), "vanto: --pause takes a duration: 15m, 1h or tomorrow\n");

    VantoProcess first;
    ASSERT_TRUE(first.waitUntilWatching());
    // run returns once this second process has ended, while the first must still be running below.
    const CommandResult second = runVanto({});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(first.waitForLine("app.vanto.Vanto.app info: Window presented; was active: false"));
    EXPECT_TRUE(first.isRunning());
    EXPECT_EQ(runVanto({"--open"}).status, 0);
    // The text stops in the middle of a line, so waitForLine, which wants the line's end right
    // after it, would not match.
    EXPECT_TRUE(waitUntil([&] { return first.log().contains("app.vanto.Vanto.app info: Popover opened in "); }));
    EXPECT_EQ(first.stop(SIGTERM), 0);
}

// In a Wayland session the compositor gives the keyboard only to a window it manages that brings the launcher's
// activation token: `vanto --open` hands its token to the running Vanto, whose panel is a managed window carrying it
// in _NET_STARTUP_ID, read back here from the X server.
TEST_F(Startup, TheLaunchersActivationTokenReachesThePanelsWindow) {
    writeDefaults(R"({"onboarded": {"type": "bool", "value": true}})");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this process is told that the session is Wayland; the windows are still on the X
    // display, where xdotool and xprop can read them.
    environment.insert("XDG_SESSION_TYPE", "wayland");
    VantoProcess vanto({}, environment);
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    // run sets no environment of its own, so the command inherits the token from the test. It is
    // unset before the next ASSERT, which could leave the test early and pass the token on to
    // later commands.
    qputenv("XDG_ACTIVATION_TOKEN", "e2e-launcher_TIME0");
    const CommandResult open = runVanto({"--open"});
    qunsetenv("XDG_ACTIVATION_TOKEN");
    ASSERT_EQ(open.status, 0) << open.err.toStdString();
    ASSERT_TRUE(waitUntil([&] { return vanto.log().contains("app.vanto.Vanto.app info: Popover opened in "); }))
        << vanto.log().toStdString();

    QString panel;
    // The search can list several windows, one id per line; the one that carries the token is the
    // panel.
    for (const QString& window :
         run("xdotool", {"search", "--onlyvisible", "--class", "vanto"}).out.split('\n', Qt::SkipEmptyParts)) {
        // xprop prints the string in quotes; matching them too rules out a longer token that
        // merely contains this one.
        if (run("xprop", {"-id", window, "_NET_STARTUP_ID"}).out.contains("\"e2e-launcher_TIME0\"")) panel = window;
    }
    ASSERT_FALSE(panel.isEmpty()) << "no shown window of Vanto's carries the token";
    // "no" means that the window manager manages the window, which a popup with override redirect
    // would avoid.
    EXPECT_TRUE(run("xwininfo", {"-id", panel}).out.contains("Override Redirect State: no"));
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
}

TEST_F(Startup, PauseFromAnotherProcessStopsCaptureUntilResumed) {
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching());
    copy("before the pause");
    ASSERT_TRUE(waitUntil([] { return stores("before the pause"); }));

    const CommandResult paused = runVanto({"--pause", "15m"});
    EXPECT_EQ(paused.status, 0) << paused.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^Vanto is paused until .+\\.\n$").match(paused.out).hasMatch())
        << paused.out.toStdString();
    // copy returns after reading the selection back, so the text is on the clipboard before the
    // resume. The list at the end shows that it was not picked up afterwards either.
    copy("during the pause");
    const CommandResult resumed = runVanto({"--resume"});
    EXPECT_EQ(resumed.out.toStdString(), "Vanto is capturing again.\n");
    copy("after the pause");
    ASSERT_TRUE(waitUntil([] { return stores("after the pause"); }));
    // The pause is already over, so a second resume gives the other answer.
    EXPECT_EQ(runVanto({"--resume"}).out.toStdString(), "Vanto wasn’t paused.\n");
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"after the pause", "before the pause"}));
}

// Claims the screen saver's name on a connection of its own and says the screen locked.
void lockScreen() {
    // The connection is kept under its name, apart from the shared session bus, and Qt hands out
    // the same one when asked for that name again. A failing ASSERT in here leaves only this
    // function, not the test that called it.
    QDBusConnection saver = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "screen-saver");
    ASSERT_TRUE(saver.interface()->registerService("org.freedesktop.ScreenSaver").isValid());
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged");
    // The argument is the new state: true for active.
    signal << true;
    ASSERT_TRUE(saver.send(signal));
}

TEST_F(Startup, TheScreenLockWipesProtectedItems) {
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching());
    copy("plain words");
    ASSERT_TRUE(waitUntil([] { return stores("plain words"); }));
    copy(cardNumber, "primary");
    // The card has to be in the history before the lock, or there would be nothing to wipe.
    ASSERT_EQ(runVanto({"--add-selection"}).status, 0);

    lockScreen();
    ASSERT_TRUE(vanto.waitForLine("app.vanto.Vanto.app info: Screen locked: protected items wiped"));
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
    // Exactly one record: the lock removed the card, so the quit that followed found no protected
    // item to record.
    EXPECT_EQ(removedSecretReasons(), std::vector<std::string>{"locked"});
    EXPECT_EQ(storedTitles(), std::vector<std::string>{"plain words"});
}

TEST_F(Startup, TheScreenLockClearsTheHistoryWhenSet) {
    writeDefaults(R"({"clearsOnLock": {"type": "bool", "value": true}})");
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching());
    copy("cleared at the lock");
    // Seen in the file first, so that the empty list below can come from the clearing.
    ASSERT_TRUE(waitUntil([] { return stores("cleared at the lock"); }));

    lockScreen();
    ASSERT_TRUE(vanto.waitForLine("app.vanto.Vanto.app info: Screen locked: history cleared"));
    // Polled, so the test does not depend on the file being emptied by the time the line is
    // logged.
    EXPECT_TRUE(waitUntil([] { return storedTitles().empty(); }));
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
}

}  // namespace
