#include "platform/fake/FakeRunningProcesses.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxOtherClipboardManagers.h"
#include "platform/linux/ProcRunningProcesses.h"
#include "platform/linux/ProcessSession.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace vanto;
using namespace std::string_literals;

namespace {

constexpr const char* ownID = "app.vanto.Vanto";

// A process as a scan finds it; its program is the file named after its identifier unless one is given.
RunningApplication process(std::string id, std::string name, std::int64_t pid, std::uint64_t start = 100,
                           std::string executable = {}) {
    if (executable.empty()) executable = "/usr/bin/" + id;
    return {.bundleID = std::move(id),
            .name = std::move(name),
            .pid = pid,
            .startTime = start,
            .executable = std::move(executable)};
}

// Polls until the condition holds (another process's doing), at most 5 s.
bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 5000) return false;
        QThread::msleep(10);
    }
    return true;
}

std::vector<std::int64_t> pids(const std::vector<RunningApplication>& applications) {
    std::vector<std::int64_t> out;
    for (const RunningApplication& application : applications) out.push_back(application.pid);
    return out;
}

TEST(OtherClipboardManagersTest, CountsOnlyProcessesThatRunAManagersProgram) {
    const struct {
        RunningApplication application;
        const char* own;
        bool counts;
    } cases[] = {
        {process("com.github.hluk.copyq", "CopyQ", 1, 100, "/usr/bin/copyq"), ownID, true},
        {process("clipit.real", "clipit.real", 1), ownID, true},
        {process("gpaste-daemon", "gpaste-daemon", 1, 100, "/usr/libexec/gpaste/gpaste-daemon"), ownID, true},
        {process("xfce4-clipman", "Clipboard Manager", 1), ownID, true},
        {process("klipper", "Klipper", 1, 100, "/opt/kde/bin/klipper"), ownID, true},
        // A desktop entry that starts a manager through a shell names the shell: neither its identifier nor its
        // name makes the shell a manager.
        {process("com.github.hluk.copyq", "CopyQ", 1, 100, "/usr/bin/dash"), ownID, false},
        {process("Paste", "Paste", 1, 100, "/usr/bin/python3"), ownID, false},
        {process("com.wiheads.paste", "Pastebot", 1, 100, "/usr/bin/editor"), ownID, false},
        // A manager's program named with other letters is another program.
        {process("CopyQ", "CopyQ", 1, 100, "/usr/bin/CopyQ"), ownID, false},
        {process("firefox", "Firefox", 1), ownID, false},
        // Nothing the scan did not read: no executable, no identifier.
        {RunningApplication{.bundleID = "copyq", .name = "CopyQ", .pid = 1}, ownID, false},
        {process("", "CopyQ", 1, 100, "/usr/bin/copyq"), ownID, false},
        // Never ourselves; with no identifier of our own that test passes.
        {process(ownID, "Vanto", 1, 100, "/usr/bin/copyq"), ownID, false},
        {process(ownID, "Vanto", 1, 100, "/usr/bin/copyq"), "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxOtherClipboardManagers::countsAsManager(c.application, c.own), c.counts)
            << c.application.bundleID << " / " << c.application.executable;
}

TEST(OtherClipboardManagersTest, ProcessesKnownOnlyByTheirExecutableGetTheManagersName) {
    EXPECT_EQ(LinuxOtherClipboardManagers::named(process("clipit.real", "clipit.real", 1)).name, "ClipIt");
    EXPECT_EQ(LinuxOtherClipboardManagers::named(process("gpaste-daemon", "gpaste-daemon", 1)).name, "GPaste");
    // A desktop entry's name stays, and the identifier is never touched.
    const RunningApplication named = process("xfce4-clipman", "Clipman", 1);
    EXPECT_EQ(LinuxOtherClipboardManagers::named(named), named);
    EXPECT_EQ(LinuxOtherClipboardManagers::named(process("Diodon", "Diodon", 1, 100, "/usr/bin/diodon")).bundleID,
              "Diodon");
}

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
    processes.processes = {process("bash", "bash", 5), process("Diodon", "Diodon", 20, 100, "/usr/bin/diodon"),
                           process("copyq", "copyq", 10), process(ownID, "Vanto", 7)};
    EXPECT_EQ(managers.running({})->bundleID, "copyq");
    // Excluded by the identifier exactly as reported.
    EXPECT_EQ(managers.running({"copyq"})->bundleID, "Diodon");
    EXPECT_EQ(managers.running({"copyq", "diodon"})->bundleID, "Diodon");
    EXPECT_EQ(managers.running({"copyq", "Diodon"}), std::nullopt);
}

TEST_F(ManagerListTest, KeepsTheListFromLaunchesAndExits) {
    processes.processes = {process("copyq", "copyq", 10, 1), process("copyq", "copyq", 11, 2)};
    managers.running({});
    EXPECT_EQ(pids(managers.runningManagers()), (std::vector<std::int64_t>{10, 11})) << "both instances";

    // One instance ends: only the entry with its pid goes. A manager that starts later is appended; other
    // programs are not.
    processes.processes = {process("copyq", "copyq", 11, 2), process("parcellite", "parcellite", 4, 9),
                           process("vim", "vim", 12, 9)};
    EXPECT_EQ(managers.running({})->pid, 11);
    EXPECT_EQ(pids(managers.runningManagers()), (std::vector<std::int64_t>{11, 4}));

    // A manager that has exited is never answered, even when its pid now runs something else.
    processes.processes = {process("parcellite", "parcellite", 4, 9), process("vim", "vim", 11, 20)};
    EXPECT_EQ(managers.running({})->bundleID, "parcellite");
    EXPECT_EQ(pids(managers.runningManagers()), (std::vector<std::int64_t>{4}));

    // Its pid taken over by another manager: the old entry goes, the new one comes.
    processes.processes = {process("diodon", "diodon", 4, 30)};
    EXPECT_EQ(managers.running({}), process("diodon", "Diodon", 4, 30)) << "named as the manager";
    // The same process running another manager's program in its place: so too.
    processes.processes = {process("copyq", "copyq", 4, 30)};
    EXPECT_EQ(managers.running({}), process("copyq", "CopyQ", 4, 30));
    EXPECT_EQ(managers.runningManagers().size(), 1u);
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
    managers.terminate(found);
    EXPECT_EQ(processes.processes.size(), 1u);
}

TEST(ProcStatusTest, ReadsStateAndStartTimeWhateverTheCommandName) {
    const std::string tail = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 19 20";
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
    const std::string environment =
        "HOME=/home/ada\0DISPLAY=:0.0\0DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus\0"s;
    EXPECT_EQ(ProcessSession::parse(inSession3, environment),
              (ProcessSession{.logindSession = "3", .display = ":0", .bus = "unix:path=/run/user/1000/bus"}));
    EXPECT_EQ(ProcessSession::parse(userService, ""), ProcessSession{});
    EXPECT_EQ(ProcessSession::parse("1:name=systemd:/user.slice/user-1000.slice/session-c2.scope\n", "DISPLAY"),
              ProcessSession{.logindSession = "c2"});

    const std::string bus = "unix:path=/run/user/1000/bus";
    const ProcessSession inLogind{.logindSession = "3", .display = ":0", .bus = bus};
    // Where logind places no process of the desktop (its programs run in scopes of the user's service manager, or
    // there is no logind).
    const ProcessSession outsideLogind{.display = ":0", .bus = bus};
    const struct {
        const char* what;
        ProcessSession process;
        ProcessSession ours;
        bool belongs;
    } cases[] = {
        {"the same desktop", inLogind, inLogind, true},
        {"in our logind session, nothing else known", {.logindSession = "3"}, inLogind, true},
        {"a second seat", {.logindSession = "7", .display = ":1", .bus = "unix:path=/tmp/other"}, inLogind, false},
        {"a remote session on the same display number",
         {.logindSession = "8", .display = ":0", .bus = bus},
         inLogind,
         false},
        {"a nested session", {.logindSession = "3", .display = ":2", .bus = bus}, inLogind, false},
        // Outside any logind session while ours has one: a user service, whatever its environment says.
        {"a user service with our display", outsideLogind, inLogind, false},
        {"the same desktop without logind", outsideLogind, outsideLogind, true},
        {"a daemon the bus started without a display", {.bus = bus}, outsideLogind, true},
        {"another bus without a display", {.bus = "unix:path=/tmp/other"}, outsideLogind, false},
        {"another display on our bus", {.display = ":1", .bus = bus}, outsideLogind, false},
        // A login elsewhere (a remote shell) whose environment carries our display and bus address.
        {"another login session with our environment",
         {.logindSession = "5", .display = ":0", .bus = bus},
         outsideLogind,
         false},
        {"nothing known", {}, outsideLogind, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.process.belongsTo(c.ours), c.belongs) << c.what;
}

// A session of the test's own within this process's logind session (if any): only processes started with its
// display in their environment belong to it, so that a clipboard manager the user runs on this machine is never
// found, let alone signalled.
ProcessSession testSession() {
    return {.logindSession = ProcessSession::own().logindSession,
            .display = "vanto-test-" + std::to_string(::getpid()) + ":0"};
}

// Real processes of this user, with no desktop entries installed, in the test's session.
class ProcRunningProcessesTest : public ::testing::Test {
protected:
    ProcRunningProcessesTest() { vanto::testing::platformApplication(); }
    ~ProcRunningProcessesTest() override {
        for (QProcess* program : {&program, &elsewhere, &wrapper})
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished();
            }
    }

    // A copy of `original` (sleep by default) under a listed manager's executable name, started from the test's
    // folder with `display`.
    static void start(QProcess& program, const QString& path, const std::string& display,
                      QStringList arguments = {QStringLiteral("600")},
                      const QString& original = QStringLiteral("/bin/sleep")) {
        if (!QFile::exists(path)) {
            ASSERT_TRUE(QFile::copy(original, path));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        program.setProcessEnvironment(environment);
        program.start(path, arguments);
        ASSERT_TRUE(program.waitForStarted());
    }
    void startManager(const QString& executable) { start(program, folder.filePath(executable), session.display); }

    std::optional<RunningApplication> withPid(std::int64_t pid) {
        for (const RunningApplication& application : processes.applications())
            if (application.pid == pid) return application;
        return std::nullopt;
    }

    const ProcessSession session = testSession();
    // Installs a desktop entry and waits until it is known.
    void install(const QString& name, const QByteArray& text) {
        QFile entry(folder.filePath(QStringLiteral("applications/") + name + QStringLiteral(".desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(text);
        entry.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return entries.find(name.toStdString()).has_value(); }));
    }

    QTemporaryDir folder;
    const bool hasApplicationsFolder = QDir().mkpath(folder.filePath(QStringLiteral("applications")));
    DesktopEntries entries{{folder.filePath(QStringLiteral("applications"))}};
    ProcRunningProcesses processes{entries, session};
    QProcess program;
    QProcess elsewhere;
    QProcess wrapper;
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
    EXPECT_FALSE(listed(1) && ::getuid() != 0) << "another user's process";
}

TEST_F(ProcRunningProcessesTest, SignalsOnlyThatVeryProcessOfTheSession) {
    startManager(QStringLiteral("diodon"));
    const RunningApplication found = *withPid(program.processId());

    // A different start time is another process under the same pid: left alone.
    RunningApplication stale = found;
    stale.startTime += 1;
    EXPECT_FALSE(processes.terminate(stale));
    EXPECT_FALSE(program.waitForFinished(100));
    EXPECT_FALSE(processes.terminate(process("", "", ::getpid())));
    EXPECT_FALSE(processes.terminate(process("", "", 0)));
    EXPECT_FALSE(processes.terminate(process("", "", -1)));
    // Found in its own session, it is not ours to quit.
    EXPECT_FALSE(ProcRunningProcesses(entries, {.logindSession = session.logindSession, .display = "elsewhere:0"})
                     .terminate(found));
    EXPECT_FALSE(program.waitForFinished(100));

    EXPECT_TRUE(processes.terminate(found));
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by SIGTERM";
    EXPECT_FALSE(withPid(found.pid));
    // Gone now: asking again sends nothing.
    EXPECT_FALSE(processes.terminate(found));
}

TEST_F(ProcRunningProcessesTest, FoundByItsDesktopEntryWhenOneRunsThatExecutable) {
    const QString path = folder.filePath(QStringLiteral("bin/copyq"));
    QDir().mkpath(folder.filePath(QStringLiteral("bin")));
    // Installed as a package is: the program, then its entry.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    install(QStringLiteral("com.github.hluk.copyq"),
            "[Desktop Entry]\nType=Application\nName=CopyQ\nExec=\"" + path.toUtf8() + "\" --start-server %U\n");
    start(program, path, session.display);

    LinuxOtherClipboardManagers managers(processes, ownID);
    const std::optional<RunningApplication> found = managers.running({});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundleID, "com.github.hluk.copyq");
    EXPECT_EQ(found->name, "CopyQ");
    EXPECT_EQ(found->pid, program.processId());
}

TEST_F(ProcRunningProcessesTest, AShellThatAManagersDesktopEntryStartsIsNeitherNamedNorQuit) {
    // The user's own entry starts CopyQ through a shell, which goes on running beside it.
    const QString manager = folder.filePath(QStringLiteral("copyq"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), manager));
    install(QStringLiteral("com.github.hluk.copyq"),
            "[Desktop Entry]\nType=Application\nName=CopyQ\nExec=sh -c \"copyq; true\"\n");
    start(wrapper, QStringLiteral("/bin/sh"), session.display,
          {QStringLiteral("-c"), QStringLiteral("'%1' 600; exit 0").arg(manager)});

    LinuxOtherClipboardManagers managers(processes, ownID);
    std::optional<RunningApplication> found;
    ASSERT_TRUE(eventually([&] { return (found = managers.running({})).has_value(); }));
    EXPECT_NE(found->pid, wrapper.processId());
    EXPECT_EQ(found->name, "CopyQ");
    EXPECT_EQ(found->executable, QFileInfo(manager).canonicalFilePath().toStdString());
    EXPECT_EQ(managers.runningManagers().size(), 1u) << "the shell is not listed";

    // Quitting ends the manager; the shell that waited for it goes on and ends as it would.
    managers.terminate(*found);
    ASSERT_TRUE(wrapper.waitForFinished(5000));
    EXPECT_EQ(wrapper.exitStatus(), QProcess::NormalExit) << "the shell was not signalled";
    EXPECT_EQ(wrapper.exitCode(), 0);
}

TEST_F(ProcRunningProcessesTest, AManagerThatHasStartedAnotherProgramSinceIsNotQuit) {
    // A shell under a manager's name, which runs sleep in its own place once told to.
    start(program, folder.filePath(QStringLiteral("parcellite")), session.display,
          {QStringLiteral("-c"), QStringLiteral("read line; exec /bin/sleep 600")}, QStringLiteral("/bin/sh"));
    LinuxOtherClipboardManagers managers(processes, ownID);
    const std::optional<RunningApplication> found = managers.running({});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, program.processId());

    program.write("go\n");
    ASSERT_TRUE(program.waitForBytesWritten(5000));
    const std::string exe = "/proc/" + std::to_string(found->pid) + "/exe";
    ASSERT_TRUE(eventually([&] { return std::filesystem::read_symlink(exe) != found->executable; }));
    managers.terminate(*found);
    EXPECT_FALSE(program.waitForFinished(200)) << "sleep was signalled as the manager it replaced";
    EXPECT_EQ(managers.running({}), std::nullopt);
}

TEST_F(ProcRunningProcessesTest, ALauncherThatRunsAManagerInItsPlaceLaterIsFoundThen) {
    // As `sh -c 'sleep 3; exec copyq'`: a shell that runs a manager's program in its own place once told to.
    const QString manager = folder.filePath(QStringLiteral("copyq"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), manager));
    start(wrapper, QStringLiteral("/bin/sh"), session.display,
          {QStringLiteral("-c"), QStringLiteral("read line; exec '%1' 600").arg(manager)});
    LinuxOtherClipboardManagers managers(processes, ownID);
    // Scanned as the shell it is for a while first: long past the moment any process runs its own program.
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 500) {
        EXPECT_EQ(managers.running({}), std::nullopt);
        QThread::msleep(50);
    }

    wrapper.write("go\n");
    ASSERT_TRUE(wrapper.waitForBytesWritten(5000));
    std::optional<RunningApplication> found;
    ASSERT_TRUE(eventually([&] { return (found = managers.running({})).has_value(); }));
    EXPECT_EQ(found->pid, wrapper.processId());
    EXPECT_EQ(found->name, "CopyQ");
    EXPECT_EQ(found->executable, QFileInfo(manager).canonicalFilePath().toStdString());

    // It is quit as the manager it is now.
    managers.terminate(*found);
    ASSERT_TRUE(wrapper.waitForFinished(5000));
    EXPECT_EQ(wrapper.exitStatus(), QProcess::CrashExit) << "ended by SIGTERM";
}

// A process of another logind session that carries this session's display in its environment. A test can place a
// process in a session's cgroup only where it may write to a cgroup hierarchy (as root on a cgroup v1 or unified
// hierarchy); elsewhere it is skipped.
class OtherLoginSessionTest : public ProcRunningProcessesTest {
protected:
    ~OtherLoginSessionTest() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
    }

    // Moves the process into a cgroup "…/session-<id>.scope" of a hierarchy whose paths /proc/<pid>/cgroup shows.
    bool moveIntoLoginSession(std::int64_t pid, const std::string& id) {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (!mounts.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : mounts.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 4) continue;
            const bool tracksSessions =
                fields[2] == "cgroup2" || (fields[2] == "cgroup" && fields[3].contains("name=systemd"));
            if (!tracksSessions) continue;
            const std::string base = fields[1].toStdString() + "/vanto-test-" + std::to_string(::getpid());
            const std::string scope = base + "/session-" + id + ".scope";
            if (::mkdir(base.c_str(), 0755) != 0) continue;
            made.push_back(base);
            if (::mkdir(scope.c_str(), 0755) != 0) continue;
            made.push_back(scope);
            QFile procs(QString::fromStdString(scope + "/cgroup.procs"));
            if (procs.open(QIODevice::WriteOnly) && procs.write(QByteArray::number(qint64(pid))) > 0 && procs.flush())
                return true;
        }
        return false;
    }

    std::vector<std::string> made;
};

TEST_F(OtherLoginSessionTest, IsNeitherNamedNorQuitThoughItCarriesOurDisplay) {
    startManager(QStringLiteral("copyq"));
    const std::string otherSession = session.logindSession + "9999";
    if (!moveIntoLoginSession(program.processId(), otherSession))
        GTEST_SKIP() << "no cgroup hierarchy this test may write to";
    QFile cgroup(QStringLiteral("/proc/%1/cgroup").arg(program.processId()));
    ASSERT_TRUE(cgroup.open(QIODevice::ReadOnly));
    ASSERT_EQ(ProcessSession::parse(cgroup.readAll().toStdString(), "").logindSession, otherSession);

    LinuxOtherClipboardManagers managers(processes, ownID);
    EXPECT_EQ(managers.running({}), std::nullopt);
    RunningApplication application = process("copyq", "CopyQ", program.processId());
    application.executable = QFileInfo(folder.filePath(QStringLiteral("copyq"))).canonicalFilePath().toStdString();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(program.processId()));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    application.startTime = ProcRunningProcesses::parseStatus(stat.readAll().toStdString())->startTime;
    EXPECT_FALSE(processes.terminate(application));
    EXPECT_FALSE(program.waitForFinished(200));

    // The same process is found by a desktop in that session.
    ProcRunningProcesses there(entries, {.logindSession = otherSession, .display = session.display});
    EXPECT_TRUE(there.terminate(application));
    EXPECT_TRUE(program.waitForFinished(5000));
}

}  // namespace
