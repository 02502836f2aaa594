// Vanto keeps its own crashes from leaving a core file; every program it starts (the package database, the file
// opener, the settings and disk-usage programs) reads its own limit and finds the one the user gave.
#include "app/startup/CoreDumps.h"
#include "platform/linux/ChildProcesses.h"
#include "platform/linux/DesktopDiskUsageAnalyzer.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/DesktopRegionSettings.h"
#include "platform/linux/DpkgPackageDatabase.h"
#include "platform/linux/QtDesktopOpener.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <functional>
#include <optional>
#include <string>

using namespace vanto;

namespace {

// The user's limit: any size but Vanto's one byte.
constexpr rlim_t userLimit = 7340032;

class ChildLimitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_app_child_limits";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < userLimit) GTEST_SKIP() << "hard core limit too low";
        limit.rlim_cur = userLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_CORE, &limit), 0);
        // As Vanto starts.
        ASSERT_TRUE(CoreDumps::turnOff());
    }

    ChildLimitsTest() {
        QDir().mkpath(bin());
        qputenv("PATH", (bin() + u':' + QString::fromLocal8Bit(qgetenv("PATH"))).toLocal8Bit());
    }

    QString bin() const { return folder.filePath(QStringLiteral("bin")); }
    QString report(const QString& program) const { return folder.filePath(program + QStringLiteral(".limits")); }

    // A program that writes the soft core limit it runs with to its report.
    QString install(const QString& program) {
        const QString path = bin() + u'/' + program;
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nawk '/^Max core file size/ {print $5}' /proc/$$/limits > \"" +
                     QFile::encodeName(report(program)) + ".part\"\nmv \"" + QFile::encodeName(report(program)) +
                     ".part\" \"" + QFile::encodeName(report(program)) + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // The limit the program ran with, once it has written it.
    std::optional<std::string> limitOf(const QString& program) {
        QFile file(report(program));
        if (!QTest::qWaitFor([&] { return file.exists(); }, 10000)) return std::nullopt;
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll().trimmed().toStdString();
    }

    QTemporaryDir folder;
};

TEST_F(ChildLimitsTest, VantoItselfWritesNoCore) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, rlim_t(1));
}

TEST_F(ChildLimitsTest, EveryStartedProgramHasTheUsersLimit) {
    const std::string expected = std::to_string(userLimit);
    struct Case {
        QString program;
        std::function<void(const QString& path)> start;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("dpkg"),
         [](const QString& path) {
             static DpkgPackageDatabase packages(std::chrono::seconds(10), path.toStdString());
             packages.findOwner("/usr/bin/vanto", [](PackageDatabase::Owner) {});
         }},
        {QStringLiteral("xdg-open"),
         [](const QString&) { QtDesktopOpener().open(*URL::parse("https://example.com/")); }},
        {QStringLiteral("gnome-control-center"), [](const QString&) { DesktopRegionSettings().open(); }},
        {QStringLiteral("baobab"),
         [this](const QString& path) {
             const QString applications = folder.filePath(QStringLiteral("applications"));
             QDir().mkpath(applications);
             QFile entry(applications + QStringLiteral("/org.gnome.baobab.desktop"));
             ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
             entry.write("[Desktop Entry]\nType=Application\nName=Analyser\nExec=" + QFile::encodeName(path) + "\n");
             entry.close();
             DesktopEntries entries({applications});
             ASSERT_TRUE(QTest::qWaitFor([&] { return !entries.isScanning(); }));
             DesktopDiskUsageAnalyzer(entries).open();
         }},
        {QStringLiteral("detached"), [](const QString& path) { EXPECT_TRUE(ChildProcesses::startDetached(path, {})); }},
        {QStringLiteral("child"),
         [](const QString& path) {
             QProcess process;
             ChildProcesses::prepare(process);
             process.start(path);
             EXPECT_TRUE(process.waitForFinished(10000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        c.start(install(c.program));
        EXPECT_EQ(limitOf(c.program), expected);
    }
}

TEST_F(ChildLimitsTest, AMissingProgramIsReported) {
    EXPECT_FALSE(ChildProcesses::startDetached(QStringLiteral("no-such-program-here"), {}));
}

}  // namespace
