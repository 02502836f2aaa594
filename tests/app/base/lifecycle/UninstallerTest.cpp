// The uninstaller: what its confirmation says, its steps in order whatever fails, and the program's way to the
// Trash or the alert that says what is left.
#include "app/base/history/ClipHistory.h"
#include "app/base/lifecycle/Uninstaller.h"
#include "app/base/store/DataFolder.h"
#include "platform/fake/FakeFileManager.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakePackageDatabase.h"
#include "platform/fake/FakePermissions.h"
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/app/base/lifecycle/LifecycleTesting.h"
#include "tests/app/base/lifecycle/UninstallTesting.h"
#include "tests/support/FakeKeyring.h"
#include "tests/support/ManualTime.h"

#include <QCoreApplication>

#include <fstream>

using namespace vanto;
using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

const QString movesToTrash = QString::fromUtf8(
    "Your clipboard history, its encryption key and your settings are deleted, Vanto is removed from Startup "
    "Applications, and the app is moved to the Trash.");

TEST(UninstallConfirmation, SaysWhatBecomesOfTheProgramForTheWayItWasInstalled) {
    const QString removed = QString::fromUtf8(
        "Your clipboard history, its encryption key and your settings are deleted, and Vanto is removed from Startup "
        "Applications. ");
    const fs::path program = "/opt/vanto/bin/vanto";
    EXPECT_EQ(Uninstaller::confirmationText({.movesToTrash = true, .package = std::nullopt}, program), movesToTrash);
    EXPECT_EQ(Uninstaller::confirmationText({.movesToTrash = false, .package = "vanto"}, program),
              removed + QString::fromUtf8("To finish uninstalling, remove the package vanto with your software "
                                          "manager or “sudo apt remove vanto”."));
    EXPECT_EQ(Uninstaller::confirmationText({}, program),
              removed + "To finish uninstalling, remove /opt/vanto/bin/vanto or the package that installed it.");
}

TEST(Uninstall, EveryStepRunsInOrderWhenEveryStepFails) {
    LogRecorder log;
    std::vector<std::string> ran;
    std::vector<Uninstaller::Step> steps;
    for (const char* name : {"first", "second", "third", "fourth"}) {
        steps.push_back({name, [&ran, name](const std::function<void()>&) {
                             ran.push_back(name);
                             throw std::runtime_error(std::string("broken ") + name);
                         }});
    }
    // A step that says it has finished and then fails still hands over only once.
    steps.insert(steps.begin() + 2, {"half", [&ran](const std::function<void()>& done) {
                                         ran.push_back("half");
                                         done();
                                         throw std::runtime_error("broken half");
                                     }});
    Uninstaller::uninstall(std::move(steps));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "half", "third", "fourth"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Uninstalling Vanto", "Uninstall: first failed: broken first",
                               "Uninstall: second failed: broken second", "Uninstall: third failed: broken third",
                               "Uninstall: fourth failed: broken fourth", "Uninstall: half failed: broken half"}));
}

TEST(Uninstall, TheProgramMayGoToTheTrashOnlyAsARegularFileOfTheUsersHome) {
    const fs::path home = environmentPath("HOME");
    const fs::path outside = environmentPath("TMPDIR");
    fs::create_directories(home / "bin");
    std::ofstream(home / "bin" / "vanto").flush();
    std::ofstream(outside / "vanto").flush();
    fs::create_symlink(home / "bin" / "vanto", home / "bin" / "link");
    fs::create_directory_symlink(home / "bin", home / "linked-bin");

    EXPECT_TRUE(Uninstaller::mayMoveToTrash(home / "bin" / "vanto", home));
    EXPECT_TRUE(Uninstaller::mayMoveToTrash(home / "linked-bin" / "vanto", home));
    for (const fs::path& refused : {home / "bin" / "link", home / "bin", home / "bin" / "missing", outside / "vanto",
                                    fs::path("bin/vanto"), fs::path(), fs::path("/bin/sh")})
        EXPECT_FALSE(Uninstaller::mayMoveToTrash(refused, home)) << refused;
    EXPECT_FALSE(Uninstaller::mayMoveToTrash(home / "bin" / "vanto", "/"));
    fs::remove_all(home / "bin");
    fs::remove(home / "linked-bin");
    fs::remove(outside / "vanto");
}

// The removal steps over fakes, in a data folder of the test's own.
class UninstallStepsTest : public ::testing::Test {
protected:
    UninstallStepsTest() {
        ensureApplication();
        // This test program: outside the test's home.
        executable = QCoreApplication::applicationFilePath().toStdString();
    }

    Uninstaller::Services services() {
        return Uninstaller::Services{
            .history = history,
            .defaults = defaults,
            .keyring = keyring,
            .loginItem = loginItem,
            .accessibility = accessibility,
            .temporaryFiles = temporaryFiles,
            .fileManager = fileManager,
            .dataDirectory = DataFolder::path(DataFolder::vanto),
            .keychainService = "app.vanto.Vanto",
            .executable = executable,
            .home = environmentPath("HOME"),
            .beginUninstalling = [this] { calls.push_back("begin"); },
            .quit = [this] { calls.push_back("quit"); },
            .showWhatIsLeft =
                [this](const QString& text, std::function<void(bool)> answered) {
                    whatIsLeft = text;
                    answer = std::move(answered);
                },
        };
    }

    ManualTime time;
    TemporaryFiles temporaryFiles{time};
    ClipHistory history{time, time, temporaryFiles};
    FakeDefaults defaults;
    FakeKeyring keyring;
    FakeLoginItem loginItem;
    FakeAccessibilityPermission accessibility;
    FakeFileManager fileManager;
    fs::path executable;
    std::vector<std::string> calls;
    LogRecorder log;
    // The alert that says what is left, shown with this text, and its answer to give.
    std::optional<QString> whatIsLeft;
    std::function<void(bool showInFiles)> answer;
};

TEST_F(UninstallStepsTest, WithEveryRemovalFailingEachStillRunsAndTheAlertSaysWhatIsLeft) {
    keyring.setReachable(false);
    loginItem.failure = "refused";
    defaults.set("hotKey", DefaultsValue{std::string("9:393216")});
    Uninstaller::uninstall(Uninstaller::steps(services()));

    EXPECT_EQ(whatIsLeft, "To finish uninstalling, remove " + QString::fromStdString(executable.string()) +
                              " or the package that installed it.");
    std::vector<std::string> uninstallLines = log.lines();
    EXPECT_EQ(uninstallLines,
              (std::vector<std::string>{
                  "Uninstalling Vanto", "Uninstall: data folder not removed: No such file or directory",
                  "Uninstall: keychain item not removed: Keyring error, status -25291",
                  "Uninstall: login item not removed: refused",
                  "Uninstall: app not moved to the Trash: it is not a file of this user's inside the home folder"}));
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});
    EXPECT_EQ(loginItem.changeCount, 1);
    EXPECT_EQ(accessibility.resetCount, 1);
    // The settings went all the same, last.
    EXPECT_EQ(defaults.entries(), std::nullopt);

    answer(true);
    EXPECT_EQ(fileManager.shown, std::vector<fs::path>{executable});
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quit"}));
}

TEST_F(UninstallStepsTest, TheAlertNamesThePackageThatInstalledTheProgram) {
    FakePackageDatabase packages;
    packages.owner = "vanto";
    Uninstaller::Services withPackages = services();
    withPackages.packages = &packages;
    Uninstaller::uninstall(Uninstaller::steps(withPackages));

    EXPECT_EQ(packages.asked, std::vector<fs::path>{executable});
    EXPECT_EQ(whatIsLeft, QString::fromUtf8("To finish uninstalling, remove the package vanto with your software "
                                            "manager or “sudo apt remove vanto”."));
    answer(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quit"}));
}

TEST_F(UninstallStepsTest, QuitLeavesTheProgramUnshown) {
    Uninstaller::uninstall(Uninstaller::steps(services()));
    ASSERT_TRUE(whatIsLeft.has_value());
    answer(false);
    EXPECT_TRUE(fileManager.shown.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quit"}));
}

TEST_F(UninstallStepsTest, TheUsersOwnProgramGoesToTheTrashWithoutAnAlert) {
    const fs::path home = environmentPath("HOME");
    fs::create_directories(home / ".local" / "bin");
    executable = home / ".local" / "bin" / "vanto";
    std::ofstream(executable) << "program";
    Uninstaller::uninstall(Uninstaller::steps(services()));

    EXPECT_EQ(whatIsLeft, std::nullopt);
    EXPECT_FALSE(fs::exists(executable));
    EXPECT_TRUE(fs::exists(environmentPath("XDG_DATA_HOME") / "Trash" / "files" / "vanto"));
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quit"}));
    EXPECT_EQ(log.count("Uninstall: the app was moved to the Trash"), 1);
    fs::remove_all(environmentPath("XDG_DATA_HOME") / "Trash");
}

}  // namespace
