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
    // The primary selection as another client reads it (xclip), while this process may be serving it; empty when
    // nobody owns it.
    std::string selected() {
        QProcess xclip;
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start("xclip", {"-selection", "primary", "-o"});
        QByteArray output;
        EXPECT_TRUE(pump([&] {
            output += xclip.readAllStandardOutput();
            return xclip.state() == QProcess::NotRunning;
        }));
        return (output + xclip.readAllStandardOutput()).toStdString();
    }
    // Another client selects text (xclip keeps serving it in the background until someone else takes the selection).
    void select(const char* text) {
        QProcess xclip;
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start("xclip", {"-selection", "primary", "-i"});
        xclip.write(text);
        xclip.closeWriteChannel();
        ASSERT_TRUE(xclip.waitForFinished());
        ASSERT_EQ(selected(), text);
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

// xterm pastes a protected item from the primary selection, which then holds what the user had selected again, or
// nothing: never the item, which any client could read there and a middle click paste anywhere.
TEST_F(TerminalsX11Test, XtermReadsAProtectedItemFromThePrimarySelectionWhichIsThenGivenBack) {
    const std::int64_t pid = startTerminal({"xterm", "-e", PasteKeys::shiftInsert});
    PasteOptions options;
    options.targetProcessID = pid;
    options.destination = PasteDestination::terminal;
    options.pasteKey = PasteKeys::shiftInsert;
    const std::string password = "Tr0ub4dor&3xY";
    const ClipItem secret{.content = ClipContent::secret({.maskedLabel = "password: ••••••••", .value = password})};
    QByteArray expected;
    for (const char* before : {"my own selection", ""}) {
        SCOPED_TRACE(before);
        if (*before)
            select(before);
        else
            primarySelection.clear();
        EXPECT_EQ(paste(secret, options).outcome, PasteOutcome::pasted);
        expected += QByteArray::fromStdString(password);
        EXPECT_TRUE(pump([&] { return received() == expected; })) << "received: " << received().toStdString();
        EXPECT_TRUE(pump([&] { return selected() == before; }, 3000)) << selected();
        QTest::qWait(3000);
        EXPECT_EQ(selected(), before);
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
