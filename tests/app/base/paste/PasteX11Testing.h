#pragma once

// Pasting for real on the test display: the real clipboard, window manager, XTest keys and capture monitor, into
// two small programs that report what arrived. Virtual time runs a few milliseconds per turn of the event loop,
// so the other processes see the waits as they are meant.

#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/paste/Paster.h"
#include "app/base/preferences/AppSettings.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeVideoProbe.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxAccessibilityPermission.h"
#include "platform/linux/LinuxClipboardAccess.h"
#include "platform/linux/X11KeyInjection.h"
#include "platform/linux/X11Pasteboard.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XkbKeyboardLayout.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vanto::testing {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_platform_paste";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A square picture of one colour, encoded in the format ("PNG", "JPEG").
inline QByteArray encodedPicture(const char* format, int size = 8) {
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

inline ClipItem textItem(std::string plain, std::optional<Bytes> rtf = std::nullopt) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = std::move(plain), .rtf = std::move(rtf)})};
}

// A window that receives pastes, in a process of its own.
struct Receiver {
    std::unique_ptr<QProcess> process;
    std::int64_t pid = 0;

    // The next line it reports; empty when none comes.
    std::string nextLine(int milliseconds = 10000) {
        if (!QTest::qWaitFor([&] { return process->canReadLine(); }, milliseconds)) return {};
        return process->readLine().trimmed().toStdString();
    }
    // The next line as the JSON object it holds; empty when none comes.
    QJsonObject nextReport(int milliseconds = 10000) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(nextLine(milliseconds))).object();
    }
};

// The Qt application exists before the clipboard's connection is made.
struct Application {
    Application() { ensureApplication(); }
};

class PasteX11Test : public ::testing::Test {
protected:
    ~PasteX11Test() override {
        for (Receiver& receiver : receivers) {
            receiver.process->kill();
            receiver.process->waitForFinished();
        }
    }

    // Starts the program and waits until its window has the keyboard.
    Receiver& start(const char* program) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, {});
        EXPECT_TRUE(process->waitForStarted());
        Receiver& receiver = receivers.emplace_back(Receiver{std::move(process), 0});
        receiver.pid = receiver.process->processId();
        EXPECT_EQ(receiver.nextLine(), "ready");
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.keyboardFocusProcess() == receiver.pid; }, 10000));
        return receiver;
    }

    // Runs the event loop, moving virtual time on a little each turn, until the condition holds.
    bool pump(const std::function<bool()>& condition, int milliseconds = 20000) {
        return QTest::qWaitFor(
            [&] {
                time.advance(Seconds(0.005));
                return condition();
            },
            milliseconds);
    }

    PasteReport paste(const ClipItem& item, const PasteOptions& options) {
        std::optional<PasteReport> report;
        paster.paste(item, options, [&](PasteReport result) { report = result; });
        EXPECT_TRUE(pump([&] { return report.has_value(); }));
        return report.value_or(PasteReport{});
    }

    // The stand-in terminal pastes with Ctrl+Shift+V, as most terminals do.
    static PasteOptions into(const Receiver& receiver, PasteDestination destination = PasteDestination::other) {
        PasteOptions options;
        options.targetProcessID = receiver.pid;
        options.destination = destination;
        options.pasteKey = destination == PasteDestination::terminal ? PasteKeys::ctrlShiftV : PasteKeys::ctrlV;
        return options;
    }

    // What another client reads from the clipboard, or the primary selection (xclip), while this process serves it.
    std::string xclipRead(const char* target, const char* selection = "clipboard") {
        QProcess xclip;
        xclip.start("xclip", {"-selection", selection, "-o", "-t", target});
        QByteArray output;
        EXPECT_TRUE(pump([&] {
            output += xclip.readAllStandardOutput();
            return xclip.state() == QProcess::NotRunning;
        }));
        return (output + xclip.readAllStandardOutput()).toStdString();
    }
    std::vector<std::string> targets(const char* selection = "clipboard") {
        const QStringList lines =
            QString::fromStdString(xclipRead("TARGETS", selection)).split('\n', Qt::SkipEmptyParts);
        std::vector<std::string> names;
        for (const QString& line : lines) names.push_back(line.toStdString());
        return names;
    }
    static bool contains(const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Another client copies text (xclip), and the change is seen.
    void outsideCopy(const char* text) {
        const std::int64_t count = pasteboard.changeCount();
        QProcess xclip;
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start("xclip", {"-selection", "clipboard", "-i"});
        xclip.write(text);
        xclip.closeWriteChannel();
        ASSERT_TRUE(xclip.waitForFinished());
        ASSERT_TRUE(pump([&] { return pasteboard.changeCount() != count; }));
    }

    Application application;
    ManualTime time;
    FakeDefaults defaults;
    AppSettings settings{defaults};
    QTemporaryDir folder;
    TemporaryFiles temporaryFiles{time, folder.filePath("temporary").toStdString()};
    ClipHistory history{time, time, temporaryFiles};
    X11Pasteboard pasteboard;
    X11Pasteboard primarySelection{X11Pasteboard::Selection::primary};
    DesktopEntries entries;
    X11Workspace workspace{entries};
    LinuxClipboardAccess access;
    FakeTextRecognizer recognizer;
    FakeVideoProbe videoProbe;
    PasteboardMonitor monitor{history, settings, {pasteboard, workspace, access, recognizer, videoProbe, time, time}};
    X11KeyInjection keys{time};
    XkbKeyboardLayout layout;
    LinuxAccessibilityPermission accessibility;
    Paster paster{history, monitor, settings,
                  Paster::Services{pasteboard, workspace, keys, layout, accessibility, temporaryFiles, time, time,
                                   QCoreApplication::applicationPid(), &primarySelection}};
    std::deque<Receiver> receivers;
};

}  // namespace vanto::testing
