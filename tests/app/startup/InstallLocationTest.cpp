// Where an installed Vanto's own files are: beside the program's bin folder when its desktop entry was installed
// there, and nowhere for the program in its build folder.
#include "app/startup/InstallLocation.h"
#include "tests/app/startup/StartupTesting.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QIcon>

#include <fstream>

using namespace vanto;
namespace fs = std::filesystem;

namespace {

class InstallLocationTest : public ::testing::Test {
protected:
    InstallLocationTest() {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "applications");
        std::ofstream(prefix / "bin" / "vanto") << "program";
        std::ofstream(prefix / "share" / "applications" / "app.vanto.Vanto.desktop") << "[Desktop Entry]\n";
        fs::create_directories(build);
        std::ofstream(build / "vanto") << "program";
    }
    ~InstallLocationTest() override { fs::remove_all(root); }

    const fs::path root = fs::path(qEnvironmentVariable("TMPDIR").toStdString()) / "install-location";
    const fs::path prefix = root / "opt" / "vanto";
    const fs::path build = root / "build" / "main";
};

TEST_F(InstallLocationTest, TheDataFolderIsBesideTheInstalledProgramOnly) {
    EXPECT_EQ(InstallLocation::dataFolder(prefix / "bin" / "vanto"), prefix / "share");
    for (const fs::path& notInstalled :
         {build / "vanto", fs::path("bin/vanto"), prefix / "libexec" / "vanto", fs::path("/usr/bin/dpkg")})
        EXPECT_EQ(InstallLocation::dataFolder(notInstalled), std::nullopt) << notInstalled;
}

TEST_F(InstallLocationTest, TheIconThemeLooksInTheInstallsOwnIconFolder) {
    vanto::testing::ensureApplication();
    const QStringList before = QIcon::themeSearchPaths();
    const QString icons = QFile::decodeName((prefix / "share" / "icons").c_str());
    InstallLocation::findInstalledIcons(build / "vanto");
    EXPECT_EQ(QIcon::themeSearchPaths(), before);

    InstallLocation::findInstalledIcons(prefix / "bin" / "vanto");
    InstallLocation::findInstalledIcons(prefix / "bin" / "vanto");
    EXPECT_EQ(QIcon::themeSearchPaths(), QStringList{icons} + before);
    QIcon::setThemeSearchPaths(before);
}

}  // namespace
