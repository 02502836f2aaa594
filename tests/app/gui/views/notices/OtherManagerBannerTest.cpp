#include "app/gui/views/notices/BannerView.h"
#include "app/gui/views/parts/PopoverButton.h"
#include "app/gui/views/parts/TextBlock.h"
#include "platform/fake/FakeDiskUsageAnalyzer.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxOtherClipboardManagers.h"
#include "platform/linux/ProcRunningProcesses.h"
#include "platform/linux/ProcessSession.h"
#include "tests/app/base/popover/PopoverTesting.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The banner against the user's real processes: a copy of a small program under a listed manager's name. The test
// looks at a session of its own, to which only its stand-in belongs (by the display in its environment), so that a
// clipboard manager the user runs on this machine is never found, let alone quit.
class OtherManagerBannerTest : public PopoverTest {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    ~OtherManagerBannerTest() override {
        view.reset();
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    // What the panel does at each opening: a fresh model told of the first manager not dismissed.
    void openPanel() {
        view.reset();
        model = std::make_unique<PopoverModel>(
            history, settings, Placement{},
            PopoverModel::Services{time, announcer, runner, time, beeper, managers, temporaryFiles});
        model->setActions(&actions);
        model->otherManagerNotice().setManager(managers.running(settings.dismissedClipboardManagers()));
        // Inside the panel, which shows it only while there is a banner.
        panel = std::make_unique<QWidget>();
        view = std::make_unique<BannerView>(*model, BannerView::Services{time, time, diskUsage}, panel.get());
        panel->show();
        QApplication::processEvents();
    }

    QTemporaryDir programs;
    // No desktop entries: the program is known by its executable's name.
    DesktopEntries entries{{programs.filePath(QStringLiteral("applications"))}};
    const ProcessSession session{.logindSession = ProcessSession::own().logindSession,
                                 .display = "vanto-test-" + std::to_string(::getpid()) + ":0"};
    ProcRunningProcesses processes{entries, session};
    LinuxOtherClipboardManagers managers{processes, "app.vanto.Vanto"};
    FakeDiskUsageAnalyzer diskUsage;
    QProcess program;
    std::unique_ptr<QWidget> panel;
    std::unique_ptr<BannerView> view;
};

TEST_F(OtherManagerBannerTest, FoundSkippedOnceDismissedAndQuitFromTheBanner) {
    const QString path = programs.filePath(QStringLiteral("parcellite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(session.display));
    program.setProcessEnvironment(environment);
    program.start(path, {QStringLiteral("600")});
    ASSERT_TRUE(program.waitForStarted());

    openPanel();
    ASSERT_TRUE(model->otherManagerNotice().manager());
    EXPECT_EQ(model->otherManagerNotice().manager()->pid, program.processId());
    EXPECT_EQ(
        view->message()->text(),
        QStringLiteral("Parcellite is also running. Two clipboard managers can clash over shortcuts and pastes."));

    click(view->dismissControl());
    EXPECT_EQ(settings.dismissedClipboardManagers(), std::set<std::string>{"parcellite"});
    openPanel();
    EXPECT_EQ(model->otherManagerNotice().manager(), std::nullopt);
    EXPECT_TRUE(view->isHidden());

    // Mentioned again once no longer dismissed; its Quit ends that very process.
    settings.setDismissedClipboardManagers({});
    openPanel();
    ASSERT_NE(view->actionButton(), nullptr);
    EXPECT_EQ(view->actionButton()->title(), QStringLiteral("Quit Parcellite"));
    click(view->actionButton());
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended by its signal";
    EXPECT_EQ(view->banner()->kind, Banner::Kind::otherManagerQuit);
    EXPECT_EQ(announcer.texts(), std::vector{QStringLiteral("Parcellite has quit.")});

    EXPECT_EQ(managers.running({}), std::nullopt);
    openPanel();
    EXPECT_EQ(model->otherManagerNotice().manager(), std::nullopt);
}

}  // namespace
