// Pasting into real terminals on the test display: each is recognised as a terminal the way the desktop knows it
// (its desktop entry's category, its window class) and gets the key that pastes there. xterm pastes only the
// primary selection, with Shift+Insert; lxterminal (a VTE terminal) pastes the clipboard with Ctrl+Shift+V.
// What reaches each terminal's shell is written to a file by `cat`.
#include "tests/platform/paste/PasteX11Testing.h"

#include "core/paste/PasteKey.h"

#include <QFile>

using namespace vanto;
using namespace vanto::testing;

namespace {

struct Terminal {
    const char* program;
    // The option that runs a command in it.
    const char* execute;
    PasteKey key;
};

class TerminalsX11Test : public PasteX11Test {
protected:
    // Starts the terminal running a shell that writes what it is given to `received`, without echo or line
    // buffering; waits until its window has the keyboard.
    std::int64_t startTerminal(const Terminal& terminal) {
        const QString command =
            QStringLiteral("stty -icanon -echo; : > '%1'; exec cat > '%2'").arg(readyFile(), receivedFile());
        auto process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(terminal.program, {terminal.execute, "sh", "-c", command});
        EXPECT_TRUE(process->waitForStarted());
        const std::int64_t pid = process->processId();
        receivers.push_back(Receiver{std::move(process), pid});
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(readyFile()); }, 20000)) << terminal.program;
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.keyboardFocusProcess() == pid; }, 20000))
            << terminal.program;
        return pid;
    }
    QString readyFile() const { return folder.filePath("ready"); }
    QString receivedFile() const { return folder.filePath("received"); }
    QByteArray received() const {
        QFile file(receivedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(TerminalsX11Test, EachTerminalGetsTheKeyThatPastesThere) {
    const Terminal terminals[] = {
        {"xterm", "-e", PasteKeys::shiftInsert},
        {"lxterminal", "-e", PasteKeys::ctrlShiftV},
    };
    for (const Terminal& terminal : terminals) {
        SCOPED_TRACE(terminal.program);
        QFile::remove(readyFile());
        QFile::remove(receivedFile());
        const std::int64_t pid = startTerminal(terminal);

        // What the panel reads of the application in front, and what it makes of it.
        const std::optional<RunningApplication> application = workspace.applicationOfProcess(pid);
        ASSERT_TRUE(application);
        const PasteDestination destination =
            PasteDestinations::from(application->bundleID, application->isTerminalEmulator);
        EXPECT_EQ(destination, PasteDestination::terminal) << application->bundleID;
        const std::optional<PasteKey> key = PasteKeys::of(destination, application->bundleID);
        EXPECT_EQ(key, terminal.key) << application->bundleID;

        PasteOptions options;
        options.targetProcessID = pid;
        options.destination = destination;
        options.pasteKey = key;
        const std::string text = std::string("pasted into ") + terminal.program;
        EXPECT_EQ(paste(textItem(text), options).outcome, PasteOutcome::pasted);
        EXPECT_TRUE(pump([&] { return received() == QByteArray::fromStdString(text); }))
            << "received: " << received().toStdString();

        Receiver& receiver = receivers.back();
        receiver.process->kill();
        receiver.process->waitForFinished();
        receivers.pop_back();
    }
}

TEST_F(TerminalsX11Test, ATerminalWhoseKeyIsNotKnownIsOnlyCopiedInto) {
    const std::int64_t pid = startTerminal({"xterm", "-e", PasteKeys::shiftInsert});
    PasteOptions options;
    options.targetProcessID = pid;
    options.destination = PasteDestination::terminal;
    options.pasteKey.reset();
    EXPECT_EQ(paste(textItem("copied only"), options).outcome, PasteOutcome::copied);
    EXPECT_EQ(xclipRead("UTF8_STRING"), "copied only");
    time.advance(Seconds(0.5));
    EXPECT_FALSE(pump([&] { return !received().isEmpty(); }, 1000));
    EXPECT_TRUE(keys.takeInjection(Paster::insertKeyCode, Seconds(0)) == std::nullopt);
}

}  // namespace
