/*
 * Tests how other clipboard managers are recognised, listed and quit, first on made-up process
 * lists and then on real processes. A process source yields applications with an identifier, name,
 * pid and start time; the manager list reads it when queried, keeps its entries between queries
 * and answers the first one not excluded. Pid and start time together tell one process from
 * another, so a reused pid is not mistaken for the manager that held it. Which real processes are
 * seen depends on a session of logind session, display and bus, and the last fixture sets up one
 * of its own.
 */
#include "platform/fake/FakeRunningProcesses.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxOtherClipboardManagers.h"
#include "platform/linux/ProcRunningProcesses.h"
#include "platform/linux/ProcessSession.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>

using namespace vanto;
using namespace std::string_literals;

namespace {

constexpr const char* ownID = "app.vanto.Vanto";

// The start time matters only where a pid is reused or replaced; the other cases take the default.
RunningApplication process(std::string id, std::string name, std::int64_t pid, std::uint64_t start = 100) {
    return {.bundleID = std::move(id), .name = std::move(name), .pid = pid, .startTime = start};
}

// Keeps the order of the list, because the tests check where a manager stands in it as well as
// whether it is there.
std::vector<std::int64_t> pids(const std::vector<RunningApplication>& applications) {
    std::vector<std::int64_t> out;
    for (const RunningApplication& application : applications) out.push_back(application.pid);
    return out;
}

// The identifier "com.example.paste" is not a listed one, so its two rows turn on the name alone:
// "Paste" counts and "paste" does not. The first row is the reverse, a listed identifier in other
// capitals under a name that says nothing.
TEST(OtherClipboardManagersTest, MatchesByIdentifierInAnyCaseOrByExactName) {
    const struct {
        RunningApplication application;
        const char* own;
        bool counts;
    } cases[] = {
        {process("COM.Wiheads.Paste", "Something", 1), ownID, true},
        {process("com.example.paste", "Paste", 1), ownID, true},
        {process("com.example.paste", "paste", 1), ownID, false},
        // No identifier, whatever the name.
        {process("", "Paste", 1), ownID, false},
        // Never ourselves, even under a listed name; with no identifier of our own that test passes.
        {process(ownID, "Maccy", 1), ownID, false},
        {process(ownID, "Maccy", 1), "", true},
        // Linux managers by desktop-file id, by executable and by Name.
        {process("com.github.hluk.copyq", "CopyQ", 1), ownID, true},
        {process("clipit.real", "clipit.real", 1), ownID, true},
        {process("gpaste-daemon", "gpaste-daemon", 1), ownID, true},
        {process("org.gnome.GPaste.Ui", "GPaste", 1), ownID, true},
        {process("xfce4-clipman", "Clipboard Manager", 1), ownID, true},
        {process("com.example.klip", "Klipper", 1), ownID, true},
        {process("firefox", "Firefox", 1), ownID, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxOtherClipboardManagers::countsAsManager(c.application, c.own), c.counts)
            << c.application.bundleID << " / " << c.application.name;
}

TEST(OtherClipboardManagersTest, ProcessesKnownOnlyByTheirExecutableGetTheManagersName) {
    EXPECT_EQ(LinuxOtherClipboardManagers::named(process("clipit.real", "clipit.real", 1)).name, "ClipIt");
    EXPECT_EQ(LinuxOtherClipboardManagers::named(process("gpaste-daemon", "gpaste-daemon", 1)).name, "GPaste");
    // A desktop entry's name stays, and the identifier is never touched.
    const RunningApplication named = process("xfce4-clipman", "Clipman", 1);
    // Compares the whole entry, so the pid and start time have to come through unchanged along
    // with the name.
    EXPECT_EQ(LinuxOtherClipboardManagers::named(named), named);
    EXPECT_EQ(LinuxOtherClipboardManagers::named(process("Diodon", "Diodon", 1)).bundleID, "Diodon");
}

// The tests replace the fake's process list between queries to play launches and exits. The fake
// is declared first because members are built in that order and the manager list is built on it.
class ManagerListTest : public ::testing::Test {
protected:
    FakeRunningProcesses processes;
    LinuxOtherClipboardManagers managers{processes, ownID};
};

TEST_F(ManagerListTest, NothingIsReadBeforeTheFirstQuery) {
    processes.processes = {process("copyq", "copyq", 10)};
    EXPECT_EQ(processes.scans, 0);
    EXPECT_EQ(managers.running({})->pid, 10);
    EXPECT_EQ(processes.scans, 1);
}

TEST_F(ManagerListTest, AnswersTheFirstManagerNotExcluded) {
    processes.processes = {process("bash", "bash", 5), process("Diodon", "Diodon", 20), process("copyq", "copyq", 10),
                           process(ownID, "Vanto", 7)};
    // Diodon comes earlier in the scan, but copyq is answered: the first list does not follow the
    // order of the scan, and here the lower pid (10 before 20) goes first. Pid 7 is lower still
    // but is our own.
    EXPECT_EQ(managers.running({})->bundleID, "copyq");
    // Excluded by the identifier exactly as reported.
    EXPECT_EQ(managers.running({"copyq"})->bundleID, "Diodon");
    // Recognising a manager ignores the case of its identifier, but excluding one does not:
    // "diodon" leaves "Diodon" in the running.
    EXPECT_EQ(managers.running({"copyq", "diodon"})->bundleID, "Diodon");
    EXPECT_EQ(managers.running({"copyq", "Diodon"}), std::nullopt);
}

TEST_F(ManagerListTest, KeepsTheListFromLaunchesAndExits) {
    processes.processes = {process("copyq", "copyq", 10, 1), process("copyq", "copyq", 11, 2)};
    // Called for its effect on the list, which the next line looks at; the answer itself is not
    // needed.
    managers.running({});
    EXPECT_EQ(pids(managers.runningManagers()), (std::vector<std::int64_t>{10, 11})) << "both instances";

    // One instance ends: only the entry with its pid goes. A manager that starts later is appended; other
    // programs are not.
    processes.processes = {process("copyq", "copyq", 11, 2), process("parcellite", "parcellite", 4, 9),
                           process("vim", "vim", 12, 9)};
    EXPECT_EQ(managers.running({})->pid, 11);
    // Parcellite has the lower pid but stands last: a manager found by a later query goes to the
    // end and does not move the ones already listed.
    EXPECT_EQ(pids(managers.runningManagers()), (std::vector<std::int64_t>{11, 4}));

    // A manager that has exited is never answered, even when its pid now runs something else.
    processes.processes = {process("parcellite", "parcellite", 4, 9), process("vim", "vim", 11, 20)};
    EXPECT_EQ(managers.running({})->bundleID, "parcellite");
    EXPECT_EQ(pids(managers.runningManagers()), (std::vector<std::int64_t>{4}));

    // Its pid taken over by another manager: the old entry goes, the new one comes.
    processes.processes = {process("diodon", "diodon", 4, 30)};
    // The pid is still 4, but the start time went from 9 to 30, so the parcellite entry must not
    // survive. The scan reported the name as "diodon"; the answer carries the manager's proper
    // name.
    EXPECT_EQ(managers.running({}), process("diodon", "Diodon", 4, 30)) << "named as the manager";
    processes.processes = {};
    EXPECT_EQ(managers.running({}), std::nullopt);
}

TEST_F(ManagerListTest, QuitsOnlyTheProcessFound) {
    processes.processes = {process("copyq", "copyq", 10, 1)};
    const RunningApplication found = *managers.running({});
    managers.terminate(found);
    EXPECT_EQ(processes.terminated, std::vector{found});
    EXPECT_EQ(managers.running({}), std::nullopt);

    // A pid now held by a later process is left alone.
    processes.processes = {process("copyq", "copyq", 10, 5)};
    // The entry found earlier has start time 1, while pid 10 now belongs to a process started at
    // 5. That process staying in the fake's list shows that the request did not reach it.
    managers.terminate(found);
    EXPECT_EQ(processes.processes.size(), 1u);
}

TEST(ProcStatusTest, ReadsStateAndStartTimeWhateverTheCommandName) {
    // What follows the state letter in /proc/<pid>/stat. The state is field 3, so the numbers 1 to
    // 18 fill fields 4 to 21 and 987654 lands in field 22, the start time.
    const std::string tail = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 19 20";
    // The command name stands in parentheses and may itself hold blanks and parentheses, so the
    // state has to be sought after the last ")": "42 (a) (b) ) Z" gives Z. A line that ends before
    // the start time, or has no parentheses, gives no value at all.
    const struct {
        std::string text;
        std::optional<char> state;
        std::uint64_t startTime;
    } cases[] = {
        {"42 (copyq) S" + tail, 'S', 987654},       {"42 (a) (b) ) Z" + tail, 'Z', 987654},
        {"42 (with blanks) R" + tail, 'R', 987654}, {"42 (copyq) S 1 2 3", std::nullopt, 0},
        {"42 copyq S" + tail, std::nullopt, 0},     {"", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto status = ProcRunningProcesses::parseStatus(c.text);
        ASSERT_EQ(status.has_value(), c.state.has_value()) << c.text;
        if (!status) continue;
        EXPECT_EQ(status->state, *c.state) << c.text;
        EXPECT_EQ(status->startTime, c.startTime) << c.text;
    }
}

TEST(ProcessSessionTest, OnlyProcessesOfThisDesktopBelongToIt) {
    const std::string_view inSession3 = "0::/user.slice/user-1000.slice/session-3.scope\n";
    const std::string_view userService = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/copyq.service\n";
    // The entries are separated by zero bytes, as in /proc/<pid>/environ. The s suffix keeps them;
    // a plain literal turned into a string would end after HOME.
    const std::string environment =
        "HOME=/home/ada\0DISPLAY=:0.0\0DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus\0"s;
    // The screen number is dropped from the display, so ":0.0" and ":0" compare as the same
    // desktop.
    EXPECT_EQ(ProcessSession::parse(inSession3, environment),
              (ProcessSession{.logindSession = "3", .display = ":0", .bus = "unix:path=/run/user/1000/bus"}));
    // A user service's path names no logind session, and the empty environment adds nothing, so
    // every part stays unset. In the next case "DISPLAY" without "=" gives no display either.
    EXPECT_EQ(ProcessSession::parse(userService, ""), ProcessSession{});
    EXPECT_EQ(ProcessSession::parse("1:name=systemd:/user.slice/user-1000.slice/session-c2.scope\n", "DISPLAY"),
              ProcessSession{.logindSession = "c2"});

    const ProcessSession ours{.logindSession = "3", .display = ":0", .bus = "unix:path=/run/user/1000/bus"};
    // A logind session or display that is known and differs rules a process out even if the rest
    // matches, as with session 8 or display :2. A part the process lacks does not count against
    // it, but something has to match, so a process with nothing known stays outside.
    const struct {
        const char* what;
        ProcessSession process;
        bool belongs;
    } cases[] = {
        {"the same desktop", ours, true},
        {"a user service of the desktop", {.display = ":0", .bus = ours.bus}, true},
        {"a daemon the bus started without a display", {.bus = ours.bus}, true},
        {"a second seat", {.logindSession = "7", .display = ":1", .bus = "unix:path=/tmp/other"}, false},
        {"a remote session on the same display number",
         {.logindSession = "8", .display = ":0", .bus = ours.bus},
         false},
        {"a nested session", {.logindSession = "3", .display = ":2", .bus = ours.bus}, false},
        {"another bus without a display", {.bus = "unix:path=/tmp/other"}, false},
        {"in our logind session, nothing else known", {.logindSession = "3"}, true},
        {"nothing known", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.process.belongsTo(ours), c.belongs) << c.what;
    // Without a logind session of our own, the display and the bus decide.
    EXPECT_TRUE((ProcessSession{.logindSession = "3", .display = ":0"}.belongsTo({.display = ":0"})));
    // Our side has no logind session to hold against "3", and the process tells no display or bus,
    // so nothing matches.
    EXPECT_FALSE((ProcessSession{.logindSession = "3"}.belongsTo({.display = ":0"})));
}

// Real processes of this user, with no desktop entries installed. The tests look at a session of their own: only
// the processes they start, with its display in their environment, belong to it, so that a clipboard manager the
// user runs on this machine is never found, let alone signalled.
class ProcRunningProcessesTest : public ::testing::Test {
protected:
    // A Qt program may have only one application object, while gtest builds this fixture anew for
    // each test, hence the static. Its argc and argv are static too, as Qt needs them for as long
    // as the application lives.
    ProcRunningProcessesTest() {
        static int argc = 1;
        static char name[] = "test_platform_other_managers";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    // The programs sleep for 600 seconds, so one that a test leaves running is ended here. Members
    // are destroyed after this body, so the folder is removed only once both programs are gone.
    ~ProcRunningProcessesTest() override {
        for (QProcess* program : {&program, &elsewhere})
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished();
            }
    }

    // A copy of sleep under a listed manager's executable name, started from the test's folder with `display`.
    static void start(QProcess& program, const QString& path, const std::string& display) {
        // Two programs may be started from the same path, and QFile::copy refuses to overwrite a
        // file.
        if (!QFile::exists(path)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This puts the program into a session or keeps it out: the display in its environment is
        // what gets compared with the fixture's session.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        program.setProcessEnvironment(environment);
        program.start(path, {QStringLiteral("600")});
        ASSERT_TRUE(program.waitForStarted());
    }
    void startManager(const QString& executable) { start(program, folder.filePath(executable), session.display); }

    std::optional<RunningApplication> withPid(std::int64_t pid) {
        for (const RunningApplication& application : processes.applications())
            if (application.pid == pid) return application;
        return std::nullopt;
    }

    // Holds this process's pid, so that test runs side by side get different displays. With no
    // logind session or bus set, the display alone decides what belongs. The members below are
    // built from this one and from each other, so their order matters.
    const ProcessSession session{.display = "vanto-test-" + std::to_string(::getpid()) + ":0"};
    QTemporaryDir folder;
    // The folder does not exist until a test makes it; until then a process is known by its
    // executable name.
    DesktopEntries entries{{folder.filePath(QStringLiteral("applications"))}};
    ProcRunningProcesses processes{entries, session};
    QProcess program;
    QProcess elsewhere;
};

TEST_F(ProcRunningProcessesTest, ListsTheUsersProcessesOfTheSessionByExecutable) {
    startManager(QStringLiteral("parcellite"));
    // The same program in another session of the same user.
    start(elsewhere, folder.filePath(QStringLiteral("parcellite")), "elsewhere:0");
    const std::optional<RunningApplication> found = withPid(program.processId());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundleID, "parcellite");
    EXPECT_EQ(found->name, "parcellite");
    EXPECT_GT(found->startTime, 0u);
    EXPECT_FALSE(withPid(elsewhere.processId())) << "another session's process";
    EXPECT_FALSE(withPid(::getpid())) << "outside the tests' session";
    EXPECT_TRUE(withPid(program.processId())) << "the same again, from what the first scan learnt";

    // This process's own session holds this process; no other user's.
    const std::vector<RunningApplication> own = ProcRunningProcesses(entries).applications();
    const auto listed = [&](std::int64_t pid) {
        return std::any_of(own.begin(), own.end(), [&](const auto& application) { return application.pid == pid; });
    };
    EXPECT_TRUE(listed(::getpid()));
    // Pid 1 runs as root. When the tests run as root too, it is not another user's process, so the
    // check then passes either way.
    EXPECT_FALSE(listed(1) && ::getuid() != 0) << "another user's process";
}

TEST_F(ProcRunningProcessesTest, SignalsOnlyThatVeryProcessOfTheSession) {
    startManager(QStringLiteral("diodon"));
    const RunningApplication found = *withPid(program.processId());

    // A different start time is another process under the same pid: left alone.
    RunningApplication stale = found;
    stale.startTime += 1;
    EXPECT_FALSE(processes.terminate(stale));
    // False means that the program is still running after 100 ms; sleep would have ended on a
    // SIGTERM.
    EXPECT_FALSE(program.waitForFinished(100));
    EXPECT_FALSE(processes.terminate(process("", "", ::getpid())));
    // To kill(), pid 0 means the caller's whole process group and -1 every process it may signal,
    // so neither may get that far.
    EXPECT_FALSE(processes.terminate(process("", "", 0)));
    EXPECT_FALSE(processes.terminate(process("", "", -1)));
    // Found in its own session, it is not ours to quit.
    EXPECT_FALSE(ProcRunningProcesses(entries, {.display = "elsewhere:0"}).terminate(found));
    EXPECT_FALSE(program.waitForFinished(100));

    EXPECT_TRUE(processes.terminate(found));
    ASSERT_TRUE(program.waitForFinished(5000));
    // QProcess reports a program ended by a signal as a crash, and sleep does not catch SIGTERM.
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by SIGTERM";
    EXPECT_FALSE(withPid(found.pid));
    // Gone now: asking again sends nothing.
    EXPECT_FALSE(processes.terminate(found));
}

TEST_F(ProcRunningProcessesTest, FoundByItsDesktopEntryWhenOneRunsThatExecutable) {
    const QString path = folder.filePath(QStringLiteral("bin/copyq"));
    QDir().mkpath(folder.filePath(QStringLiteral("bin")));
    QDir().mkpath(folder.filePath(QStringLiteral("applications")));
    QFile entry(folder.filePath(QStringLiteral("applications/com.github.hluk.copyq.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // Only the quoted path is the executable; the argument and the %U field code after it must not
    // get in the way of the match. The entry is written after the fixture built its DesktopEntries
    // but before the first query.
    entry.write("[Desktop Entry]\nType=Application\nName=CopyQ\nExec=\"" + path.toUtf8() + "\" --start-server %U\n");
    entry.close();
    start(program, path, session.display);

    LinuxOtherClipboardManagers managers(processes, ownID);
    const std::optional<RunningApplication> found = managers.running({});
    ASSERT_TRUE(found);
    // The identifier is the entry's file name without ".desktop", and the name is its Name;
    // without the entry both would be "copyq".
    EXPECT_EQ(found->bundleID, "com.github.hluk.copyq");
    EXPECT_EQ(found->name, "CopyQ");
    EXPECT_EQ(found->pid, program.processId());
}

}  // namespace
