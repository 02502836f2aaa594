#pragma once

// Pasting into real terminals on the test display: each is recognised as a terminal the way the desktop knows it
// (its desktop entry's category, its window class) and gets the key that pastes there. What reaches each
// terminal's shell is written to a file by `cat`.

#include "tests/app/base/paste/PasteX11Testing.h"

#include "core/paste/PasteKey.h"

#include <QFile>

#include <signal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vanto::testing {

struct Terminal {
    const char* program;
    // The option that runs a command in it.
    const char* execute;
    PasteKey key;
};

class TerminalsX11Test : public PasteX11Test {
protected:
    // Starts the terminal running a shell that writes what it is given to `received`, without echo or line
    // buffering; waits until its window has the keyboard and the desktop lists it.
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.applicationOfProcess(pid).has_value(); }, 20000))
            << terminal.program;
        return pid;
    }
    // Closes the terminal started last.
    void closeTerminal() {
        receivers.back().process->kill();
        receivers.back().process->waitForFinished();
        receivers.pop_back();
    }
    // The options the panel makes for the terminal in front, from what the desktop says of it.
    PasteOptions optionsFor(std::int64_t pid) {
        PasteOptions options;
        const std::optional<RunningApplication> application = workspace.applicationOfProcess(pid);
        EXPECT_TRUE(application);
        if (!application) return options;
        options.targetProcessID = pid;
        options.destination = PasteDestinations::from(application->bundleID, application->isTerminalEmulator);
        options.pasteKey = PasteKeys::of(options.destination, application->bundleID);
        return options;
    }
    // Starts xterm; answers the options the panel makes for it.
    PasteOptions startXterm() {
        const PasteOptions options = optionsFor(startTerminal({"xterm", "-e", PasteKeys::shiftInsert}));
        EXPECT_EQ(options.pasteKey, PasteKeys::shiftInsert);
        return options;
    }
    // Stops or continues the process of the terminal the options paste into.
    static void sendSignal(const PasteOptions& options, int number) {
        ASSERT_EQ(::kill(pid_t(options.targetProcessID.value_or(0)), number), 0);
    }
    // Types `typedMarker` into the terminal in front and waits until its shell has it, with virtual time held: the
    // terminal has then handled every key that came earlier, and asked for what they paste.
    void typeMarker() {
        ASSERT_EQ(QProcess::execute("xdotool", {"type", typedMarker}), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received().endsWith(typedMarker); }, 20000))
            << "received: " << received().toStdString();
    }
    static constexpr const char* typedMarker = "#";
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
    // With "my own selection" selected in another client, pastes "the item" into the terminal while its process is
    // stopped (as a machine too busy to run it would hold it); `report` gets the paste's report. Returns once the
    // key has gone out and the item is on the primary selection, where another client (xclip) has read it.
    void pasteWhileStopped(const PasteOptions& options, std::optional<PasteReport>& report) {
        select("my own selection");
        ASSERT_NO_FATAL_FAILURE(sendSignal(options, SIGSTOP));
        paster.paste(textItem("the item"), options, [&report](PasteReport result) { report = result; });
        ASSERT_TRUE(pump([&] { return selected() == "the item"; }));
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

}  // namespace vanto::testing
