// Pasting into real terminals on the test display: each is recognised as a terminal the way the desktop knows it
// (its desktop entry's category, its window class) and gets the key that pastes there. xterm pastes only the
// primary selection, with Shift+Insert; lxterminal (a VTE terminal) pastes the clipboard with Ctrl+Shift+V.
// What reaches each terminal's shell is written to a file by `cat`.
#include "tests/app/base/paste/PasteX11Testing.h"

#include "app/gui/panel/PanelController.h"
#include "app/gui/panel/PasteQueue.h"
#include "app/gui/views/PasteQueueView.h"
#include "core/classify/PasteboardMarker.h"
#include "core/paste/PasteKey.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeScreens.h"
#include "platform/linux/XInputKeyListener.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <csignal>

using namespace vanto;
using namespace vanto::testing;

namespace {

struct Terminal {
    const char* program;
    // The option that runs a command in it.
    const char* execute;
    PasteKey key;
};

// Paste in Order through the paster, listening to the real keyboard, over three items added to the history.
struct InOrder {
    InOrder(Paster& paster, KeyInjection& keys, KeyboardLayout& layout, ManualTime& time, ClipHistory& history)
        : queue{paster, {listener, keys, layout, announcer, screens, time, time}} {
        for (const char* text : {"1st", "2nd", "3rd"}) items.push_back(history.add(textItem(text)));
    }

    XInputKeyListener listener;
    FakeAnnouncer announcer;
    FakeScreens screens;
    PasteQueue queue;
    std::vector<ClipItem> items;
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
    std::unique_ptr<InOrder> inOrder() { return std::make_unique<InOrder>(paster, keys, layout, time, history); }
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

// A terminal on a busy machine reads its Shift+Insert late (here xterm is held stopped until then): the item waits on
// the primary selection for its read, which another client's read (a selection-sync tool reads on every owner
// change) does not stand in for. A terminal that never reads in time has not pasted the item, and the selection holds
// the user's own again.
TEST_F(TerminalsX11Test, XtermTakesTheItemHoweverLateItReadsAndNoOtherReaderEndsTheLoan) {
    const PasteOptions options = startXterm();
    struct Row {
        const char* name;
        // How long after the key xterm runs again; past the loan's limit when none.
        std::optional<Seconds> wakesAfter;
        PasteOutcome outcome;
        const char* pasted;
    };
    const Row rows[] = {
        {"reads 3 s late", Seconds(3), PasteOutcome::pasted, "the item"},
        // What the selection held when the key went out is gone: its owner refuses the request.
        {"wakes too late", std::nullopt, PasteOutcome::notRead, ""},
    };
    QByteArray expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<PasteReport> report;
        ASSERT_NO_FATAL_FAILURE(pasteWhileStopped(options, report));
        time.advance(row.wakesAfter.value_or(Paster::readLimit));
        EXPECT_EQ(report.has_value(), !row.wakesAfter);
        ASSERT_NO_FATAL_FAILURE(sendSignal(options, SIGCONT));
        EXPECT_TRUE(pump([&] { return report.has_value(); }));
        EXPECT_EQ(report.value_or(PasteReport{}).outcome, row.outcome);
        expected += row.pasted;
        EXPECT_TRUE(pump([&] { return received() == expected; })) << "received: " << received().toStdString();
        EXPECT_TRUE(pump([&] { return selected() == "my own selection"; })) << selected();
    }
    QTest::qWait(1000);
    EXPECT_EQ(received(), expected);
}

// While a protected item is lent to the primary selection, only the terminal it was pasted into is handed it: another
// program asking meanwhile (one that follows the selection's owner, say) gets none of its texts, only the list of
// targets, and ends nothing. An ordinary item's loan serves anyone, as the test above shows.
TEST_F(TerminalsX11Test, OnlyTheDestinationIsHandedALentProtectedItem) {
    const PasteOptions options = startXterm();
    const std::string card = "4111 1111 1111 1111";
    const ClipItem secret{.content = ClipContent::secret({.maskedLabel = "Card •••• 1111", .value = card})};
    select("my own selection");
    ASSERT_NO_FATAL_FAILURE(sendSignal(options, SIGSTOP));
    std::optional<PasteReport> report;
    paster.paste(secret, options, [&report](PasteReport result) { report = result; });
    ASSERT_TRUE(pump([&] { return contains(targets("primary"), PasteboardMarker::concealed); }));
    for (const char* target : {"UTF8_STRING", "STRING", "text/plain;charset=utf-8", "text/plain"})
        EXPECT_EQ(xclipRead(target, "primary"), "") << target;
    time.advance(Seconds(2));
    EXPECT_FALSE(report) << "ended by another client's request";

    ASSERT_NO_FATAL_FAILURE(sendSignal(options, SIGCONT));
    ASSERT_TRUE(pump([&] { return report.has_value(); }));
    EXPECT_EQ(report->outcome, PasteOutcome::pasted);
    EXPECT_TRUE(pump([&] { return received() == QByteArray::fromStdString(card); }))
        << "received: " << received().toStdString();
    EXPECT_TRUE(pump([&] { return selected() == "my own selection"; })) << selected();
}

// What another client selects while an item is lent to the primary selection stays selected: after a single paste,
// and after Paste in Order, whether the run is stopped or goes on over the newer selection.
TEST_F(TerminalsX11Test, ANewerSelectionIsKeptAfterAPasteAndAfterPasteInOrder) {
    const PasteOptions options = startXterm();

    // xterm is held stopped until someone else has selected: it then pastes that, not the item.
    std::optional<PasteReport> report;
    ASSERT_NO_FATAL_FAILURE(pasteWhileStopped(options, report));
    select("newer");
    time.advance(Paster::readLimit);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, PasteOutcome::notRead);
    ASSERT_NO_FATAL_FAILURE(sendSignal(options, SIGCONT));
    EXPECT_TRUE(pump([&] { return received() == "newer"; })) << "received: " << received().toStdString();
    EXPECT_EQ(selected(), "newer");

    const auto order = inOrder();
    PasteQueue& queue = order->queue;
    const std::vector<ClipItem>& items = order->items;
    QByteArray expected = "newer";
    for (const bool goesOn : {false, true}) {
        SCOPED_TRACE(goesOn ? "the run goes on" : "the run is stopped");
        select("my own selection");
        ASSERT_EQ(paste(items.front(), options).outcome, PasteOutcome::pasted);
        expected += "1st";
        std::optional<bool> started;
        queue.start(items, options, std::nullopt, [&](bool result) { started = result; });
        ASSERT_TRUE(pump([&] { return started == true; }));
        EXPECT_TRUE(pump([&] { return selected() == "2nd"; })) << selected();
        select("newer");
        ASSERT_TRUE(pump([&] { return received() == expected; })) << "received: " << received().toStdString();
        if (goesOn) {
            // Each Shift+Insert pastes what the selection holds: the newer selection, then the next item.
            for (const char* pasted : {"newer", "3rd"}) {
                ASSERT_TRUE(pump([&] { return selected() == pasted; })) << selected();
                const std::size_t count = queue.state().sequence().pastedCount;
                ASSERT_EQ(QProcess::execute("xdotool", {"key", "shift+Insert"}), 0);
                expected += pasted;
                ASSERT_TRUE(pump([&] { return received() == expected; })) << "received: " << received().toStdString();
                ASSERT_TRUE(pump([&] { return queue.state().sequence().pastedCount == count + 1; }));
            }
            EXPECT_TRUE(pump([&] { return queue.state().isDone(); }));
        } else {
            queue.stop();
        }
        EXPECT_TRUE(pump([&] { return received() == expected; })) << "received: " << received().toStdString();
        EXPECT_TRUE(pump([&] { return selected() == "newer"; })) << selected();
        queue.stop();
    }
}

// Paste in Order into each terminal moves on with the key that pastes there, the one the panel names; xterm's items
// wait on the primary selection, which holds nothing of the run once it ends.
TEST_F(TerminalsX11Test, PasteInOrderMovesOnWithEachTerminalsOwnKey) {
    const auto order = inOrder();
    PasteQueue& queue = order->queue;
    const std::vector<ClipItem>& items = order->items;
    struct Run {
        Terminal terminal;
        const char* press;
        const char* hint;
    };
    const Run runs[] = {
        {{"xterm", "-e", PasteKeys::shiftInsert}, "shift+Insert", "Shift+Insert pastes the next · Esc stops"},
        {{"lxterminal", "-e", PasteKeys::ctrlShiftV}, "ctrl+shift+v", "Ctrl+Shift+V pastes the next · Esc stops"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.terminal.program);
        QFile::remove(readyFile());
        QFile::remove(receivedFile());
        primarySelection.clear();
        const std::int64_t pid = startTerminal(run.terminal);
        const PasteOptions options = optionsFor(pid);
        ASSERT_EQ(options.pasteKey, run.terminal.key);
        ASSERT_EQ(paste(items.front(), options).outcome, PasteOutcome::pasted);
        std::optional<bool> started;
        queue.start(items, options, std::nullopt, [&](bool result) { started = result; });
        ASSERT_TRUE(pump([&] { return started.has_value(); }));
        ASSERT_TRUE(queue.isActive());
        EXPECT_EQ(PasteQueueView::hint(queue.state().pasteKey()).toStdString(), run.hint);
        for (std::size_t pasted = 1; pasted < items.size(); ++pasted) {
            ASSERT_TRUE(pump([&] { return received().size() == qsizetype(3 * pasted); }))
                << "received: " << received().toStdString() << ", staged on the primary selection: " << selected();
            ASSERT_EQ(QProcess::execute("xdotool", {"key", run.press}), 0);
            ASSERT_TRUE(pump([&] { return queue.state().sequence().pastedCount == pasted + 1; }));
        }
        EXPECT_TRUE(pump([&] { return received() == "1st2nd3rd"; })) << received().toStdString();
        EXPECT_TRUE(pump([&] { return queue.state().isDone(); }));
        EXPECT_TRUE(pump([&] { return selected().empty(); })) << selected();
        queue.stop();
        receivers.back().process->kill();
        receivers.back().process->waitForFinished();
        receivers.pop_back();
    }
}

// Where the item is not pasted, it is on the clipboard alone: xterm's Shift+Insert would paste something else, so the
// toast names no key there; LXTerminal's Ctrl+Shift+V pastes the item, as its toast says.
TEST_F(TerminalsX11Test, ACopyOnlyToastNamesOnlyAKeyThatPastesTheItem) {
    settings.setPasteMode(PasteMode::copyOnly);
    struct Case {
        Terminal terminal;
        const char* toast;
        // The key the toast names, pressed by the user; none when it names none.
        const char* press;
    };
    const Case cases[] = {
        {{"xterm", "-e", PasteKeys::shiftInsert}, "Copied", nullptr},
        {{"lxterminal", "-e", PasteKeys::ctrlShiftV}, "Copied — press Ctrl+Shift+V to paste", "ctrl+shift+v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal.program);
        QFile::remove(readyFile());
        QFile::remove(receivedFile());
        select("an older selection");
        const std::int64_t pid = startTerminal(c.terminal);
        const PasteOptions options = optionsFor(pid);
        ASSERT_EQ(options.pasteKey, c.terminal.key);
        const PasteReport report = paste(textItem("copied only"), options);
        ASSERT_EQ(report.outcome, PasteOutcome::copied);
        const std::optional<PanelController::ToastText> toast =
            PanelController::sharedToast(report, std::string(c.terminal.program), options.pasteKey);
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->title.toStdString(), c.toast);
        EXPECT_EQ(selected(), "an older selection");
        if (c.press) {
            ASSERT_EQ(QProcess::execute("xdotool", {"key", c.press}), 0);
            EXPECT_TRUE(pump([&] { return received() == "copied only"; })) << received().toStdString();
        }
        receivers.back().process->kill();
        receivers.back().process->waitForFinished();
        receivers.pop_back();
    }
}

// A terminal asks for text alone: files pasted with Return arrive as their paths, as Shift+Return gives them, also
// 3,000 of them with long names (1.4 MB, handed over in pieces). A paste counts only once the terminal read what its
// key pastes: LXTerminal asks an image for its list of targets, finds no text and takes nothing.
TEST_F(TerminalsX11Test, FilesPastedWithReturnArriveAsTheirPaths) {
    QTemporaryDir files;
    const auto fileNamed = [&](const QString& name) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return URL::fileURL(file.fileName().toStdString());
    };
    const std::string folderPath = files.path().toStdString();
    const QString longName(200, QChar('x'));
    QDir(files.path()).mkdir(longName);
    std::vector<URL> many;
    std::string manyPaths;
    for (int n = 0; n < 3000; ++n) {
        many.push_back(fileNamed(QStringLiteral("%1/report %2 %1.txt").arg(longName).arg(n)));
        const std::string escaped =
            longName.toStdString() + "/report\\ " + std::to_string(n) + "\\ " + longName.toStdString() + ".txt";
        manyPaths += (n ? " " : "") + folderPath + "/" + escaped;
    }
    const auto group = [](const std::vector<URL>& urls) {
        return ClipItem{
            .content = ClipContent::media({.name = "files",
                                           .art = MediaInfo::Art::document,
                                           .fileURL = urls.front(),
                                           .moreFileURLs = FileList(std::vector<URL>(urls.begin() + 1, urls.end()))})};
    };
    const std::vector<URL> two = {fileNamed("a b.txt"), fileNamed("it's.txt")};
    const std::string twoPaths = folderPath + "/a\\ b.txt " + folderPath + "/it\\'s.txt";
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&png, "PNG");
    const ClipItem image =
        history.add(ClipItem{.content = ClipContent::media(
                                 {.name = "Picture", .art = MediaInfo::Art::photo, .typeIdentifier = "public.png"})},
                    std::make_shared<const Bytes>(png.data().begin(), png.data().end()));

    for (const Terminal& terminal :
         {Terminal{"xterm", "-e", PasteKeys::shiftInsert}, Terminal{"lxterminal", "-e", PasteKeys::ctrlShiftV}}) {
        SCOPED_TRACE(terminal.program);
        QFile::remove(readyFile());
        QFile::remove(receivedFile());
        const PasteOptions options = optionsFor(startTerminal(terminal));
        EXPECT_EQ(paste(group(two), options).outcome, PasteOutcome::pasted);
        EXPECT_TRUE(pump([&] { return received() == QByteArray::fromStdString(twoPaths); }))
            << "received: " << received().toStdString();
        EXPECT_EQ(paste(group(many), options).outcome, PasteOutcome::pasted);
        const QByteArray expected = QByteArray::fromStdString(twoPaths + manyPaths);
        EXPECT_TRUE(pump([&] { return received() == expected; })) << "received " << received().size() << " bytes";
        EXPECT_EQ(receivers.back().process->state(), QProcess::Running);

        if (options.pasteKey == PasteKeys::ctrlShiftV) {
            std::optional<PasteReport> report;
            paster.paste(image, options, [&](PasteReport result) { report = result; });
            QTest::qWait(1000);
            EXPECT_FALSE(report);
            time.advance(Paster::readLimit);
            EXPECT_TRUE(pump([&] { return report.has_value(); }));
            EXPECT_EQ(report.value_or(PasteReport{}).outcome, PasteOutcome::notRead);
            EXPECT_EQ(received(), expected);
        }
        receivers.back().process->kill();
        receivers.back().process->waitForFinished();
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
