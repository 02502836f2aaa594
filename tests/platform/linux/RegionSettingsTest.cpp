// Which desktop's region settings are opened, and with which arguments, given the programs on PATH.
#include "platform/linux/DesktopRegionSettings.h"

#include "tests/platform/linux/PlatformApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vanto;

namespace {

class RegionSettingsTest : public ::testing::Test {
protected:
    RegionSettingsTest() : m_path(qgetenv("PATH")) {
        vanto::testing::platformApplication();
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    ~RegionSettingsTest() override { qputenv("PATH", m_path); }

    // A stand-in program that writes its arguments to <name>.log.
    void install(const QString& name) {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" > \"$0.log\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString argumentsOf(const QString& name) {
        QFile log(bin.filePath(name + ".log"));
        if (!QTest::qWaitFor([&] { return log.exists() && log.size() > 0; }, 10000)) return {};
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll()).trimmed();
    }

    QTemporaryDir bin;

private:
    QByteArray m_path;
};

TEST_F(RegionSettingsTest, NothingToOpenOnOtherDesktops) {
    DesktopRegionSettings settings;
    EXPECT_FALSE(settings.isAvailable());
    settings.open();
    EXPECT_FALSE(DesktopRegionSettings::command());
}

TEST_F(RegionSettingsTest, OpensTheRegionPageOfTheInstalledSettings) {
    install("systemsettings");
    DesktopRegionSettings settings;
    EXPECT_TRUE(settings.isAvailable());
    settings.open();
    EXPECT_EQ(argumentsOf("systemsettings"), "kcm_regionandlang");

    // Where both are installed, GNOME's comes first.
    install("gnome-control-center");
    settings.open();
    EXPECT_EQ(argumentsOf("gnome-control-center"), "region");
}

}  // namespace
