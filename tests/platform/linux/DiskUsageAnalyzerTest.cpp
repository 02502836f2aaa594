#include "platform/linux/DesktopDiskUsageAnalyzer.h"
#include "platform/linux/DesktopEntries.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vanto;

namespace {

class DiskUsageAnalyzerTest : public ::testing::Test {
protected:
    DiskUsageAnalyzerTest() {
        vanto::testing::platformApplication();
        QDir().mkpath(applications());
    }

    QString applications() const { return folder.filePath(QStringLiteral("applications")); }
    void install(const QString& id, const QByteArray& exec) {
        QFile entry(applications() + u'/' + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Analyser\nExec=" + exec + "\n");
    }

    QTemporaryDir folder;
};

TEST_F(DiskUsageAnalyzerTest, OpensTheFirstInstalledAnalyserWithoutAShell) {
    DesktopEntries entries({applications()});
    DesktopDiskUsageAnalyzer analyzer(entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entries.isScanning(); }));
    EXPECT_FALSE(analyzer.isInstalled());

    // KDE's ranks after GNOME's; its Exec runs as a program with arguments, never through a shell, so the ";"
    // and the field code reach nobody.
    const QString marker = folder.filePath(QStringLiteral("opened; touch injected"));
    install(QStringLiteral("org.kde.filelight"), "/bin/false %u");
    install(QStringLiteral("org.gnome.baobab"), "/usr/bin/touch \"" + marker.toUtf8() + "\" %U");
    DesktopEntries fresh({applications()});
    DesktopDiskUsageAnalyzer installed(fresh);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fresh.isScanning(); }));
    EXPECT_TRUE(installed.isInstalled());
    installed.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("opened"))));
}

}  // namespace
