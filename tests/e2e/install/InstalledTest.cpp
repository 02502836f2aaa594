// Vanto installed as a user installs it for themselves (`cmake --install build/main --prefix ~/.local --strip`, with
// the data folder at ~/.local/share): the installed program starts on its own, and the session bus starts it through
// the installed service file when something calls Vanto while none runs.
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <csignal>
#include <filesystem>

using namespace vanto::testing;
namespace fs = std::filesystem;

namespace {

fs::path environmentPath(const char* name) {
    return fs::path(qEnvironmentVariable(name).toStdString());
}

// A desktop's call of one of the desktop entry's actions.
QDBusMessage activateAction(const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall("app.vanto.Vanto", "/app/vanto/Vanto",
                                                       "org.freedesktop.Application", "ActivateAction");
    call.setArguments({name, QVariantList(), QVariantMap()});
    return call;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureApplication();
        const fs::path local = environmentPath("HOME") / ".local";
        fs::create_directories(local);
        fs::create_directory_symlink(environmentPath("XDG_DATA_HOME"), local / "share");
        const CommandResult install = run(CMAKE_PROGRAM, {"--install", VANTO_BUILD_DIR, "--prefix",
                                                          QString::fromStdString(local.string()), "--strip"});
        ASSERT_EQ(install.status, 0) << install.out.toStdString() << install.err.toStdString();
    }

    static QString program() {
        return QString::fromStdString((environmentPath("HOME") / ".local" / "bin" / "vanto").string());
    }
};

TEST_F(Installed, TheInstalledProgramStartsAndWatchesTheClipboard) {
    VantoProcess vanto({}, QProcessEnvironment::systemEnvironment(), program());
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    EXPECT_EQ(vanto.stop(SIGTERM), 0) << vanto.log().toStdString();
}

TEST_F(Installed, TheBusStartsTheInstalledProgramForADesktopAction) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // As a desktop session does: what the bus starts gets the display.
    const CommandResult environment = run("dbus-update-activation-environment", {"DISPLAY"});
    ASSERT_EQ(environment.status, 0) << environment.err.toStdString();
    ASSERT_FALSE(bus.interface()->isServiceRegistered("app.vanto.Vanto"));

    const QDBusMessage answer = bus.call(activateAction("pause-15m"), QDBus::Block, 60000);
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();

    const uint pid = bus.interface()->servicePid("app.vanto.Vanto");
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe"), program().toStdString());
    // The action reached the started program: it was paused.
    const CommandResult resumed = run(program(), {"--resume"});
    EXPECT_EQ(resumed.out.trimmed(), "Vanto is capturing again.") << resumed.err.toStdString();

    bus.call(activateAction("quit"));
    EXPECT_TRUE(waitUntil([&] { return !bus.interface()->isServiceRegistered("app.vanto.Vanto"); }));
}

}  // namespace
