// Pasting for real on the test display: the real clipboard, window manager, XTest keys and capture monitor, into
// two small programs that report what arrived. Virtual time runs a few milliseconds per turn of the event loop,
// so the other processes see the waits as they are meant.

#include "app/capture/PasteboardMonitor.h"
#include "app/history/ClipHistory.h"
#include "app/paste/Paster.h"
#include "app/paste/TemporaryFiles.h"
#include "app/settings/AppSettings.h"
#include "core/classify/PasteboardMarker.h"
#include "core/settings/ModifierFlags.h"
#include "core/paste/PasteDestination.h"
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
#include <xcb/xcb.h>
#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace vanto;
using vanto::testing::ManualTime;

namespace {

// Function statics build the application on the first call and keep it for the whole process, so
// later fixtures reuse it. QGuiApplication holds references to argc and argv, which therefore have
// to outlive it.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_platform_paste";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

ClipItem textItem(std::string plain, std::optional<Bytes> rtf = std::nullopt) {
    return ClipItem{.content = ClipContent::text(RichText{.plain = std::move(plain), .rtf = std::move(rtf)})};
}

// The tests hand this item straight to the paster without adding it to the history, so it does not
// count among the history's items.
const ClipItem secret{.content = ClipContent::secret({.maskedLabel = "•", .value = "hunter2"})};

// A window that receives pastes, in a process of its own.
struct Receiver {
    // Held by pointer because a QProcess can be neither copied nor moved, while a Receiver has to
    // move into the deque.
    std::unique_ptr<QProcess> process;
    std::int64_t pid = 0;

    // The next line it reports; empty when none comes.
    std::string nextLine(int milliseconds = 10000) {
        // Waiting runs the event loop but leaves virtual time alone, unlike pump. A test that
        // expects silence passes a short wait, such as 200, and compares with the empty string.
        if (!QTest::qWaitFor([&] { return process->canReadLine(); }, milliseconds)) return {};
        return process->readLine().trimmed().toStdString();
    }
};

// The Qt application exists before the clipboard's connection is made.
struct Application {
    // As the fixture's first member, this runs its constructor ahead of the members that connect
    // to the display.
    Application() { ensureApplication(); }
};

// Wires a real Paster and PasteboardMonitor to the X11 classes, with fakes for the defaults, the
// text recognizer and the video probe, and one ManualTime as their clock. Tests start receivers,
// paste through the helpers below and compare what the receivers or xclip report.
class PasteX11Test : public ::testing::Test {
protected:
    // The receivers run until they are stopped, so they are killed here, before the members go,
    // and their windows do not keep the focus in the next test.
    ~PasteX11Test() override {
        for (Receiver& receiver : receivers) {
            receiver.process->kill();
            receiver.process->waitForFinished();
        }
    }

    // Starts the program and waits until its window has the keyboard.
    Receiver& start(const char* program) {
        auto process = std::make_unique<QProcess>();
        // Standard output carries the reports, one per line, so standard error must not be mixed
        // into it.
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, {});
        EXPECT_TRUE(process->waitForStarted());
        // Growing a deque at its end keeps references to its elements valid, so a test can hold
        // the first receiver while it starts a second.
        Receiver& receiver = receivers.emplace_back(Receiver{std::move(process), 0});
        receiver.pid = receiver.process->processId();
        // This takes the "ready" line off the stream, so the next line read is the first paste's
        // report. The program's own view of its focus is not enough: the workspace that the paster
        // uses must name the same process too.
        EXPECT_EQ(receiver.nextLine(), "ready");
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.keyboardFocusProcess() == receiver.pid; }, 10000));
        return receiver;
    }

    // Runs the event loop, moving virtual time on a little each turn, until the condition holds.
    bool pump(const std::function<bool()>& condition, int milliseconds = 20000) {
        // The limit counts real milliseconds, while each check first moves the virtual clock by 5
        // ms. A condition that already holds therefore still costs one step.
        return QTest::qWaitFor(
            [&] {
                time.advance(Seconds(0.005));
                return condition();
            },
            milliseconds);
    }

    PasteReport paste(const ClipItem& item, const PasteOptions& options) {
        // The paster answers through a callback, so the event loop is pumped until the callback
        // has filled this in. If it does not come in time, the expectation fails and a default
        // report lets the test go on.
        std::optional<PasteReport> report;
        paster.paste(item, options, [&](PasteReport result) { report = result; });
        EXPECT_TRUE(pump([&] { return report.has_value(); }));
        return report.value_or(PasteReport{});
    }

    static PasteOptions into(const Receiver& receiver, PasteDestination destination = PasteDestination::other) {
        PasteOptions options;
        options.targetProcessID = receiver.pid;
        options.destination = destination;
        return options;
    }

    // What another client reads from the clipboard (xclip), while this process serves it.
    std::string xclipRead(const char* target) {
        QProcess xclip;
        // The wait has to be pump and not waitForFinished: xclip asks this process for the data,
        // and a blocked event loop could not answer it.
        xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", target});
        QByteArray output;
        EXPECT_TRUE(pump([&] {
            output += xclip.readAllStandardOutput();
            return xclip.state() == QProcess::NotRunning;
        }));
        // One more read after the exit picks up output that was still buffered. Without an owner
        // for the clipboard, xclip prints nothing here and the result is empty.
        return (output + xclip.readAllStandardOutput()).toStdString();
    }
    std::vector<std::string> targets() {
        // TARGETS is the X11 request for the formats an owner offers, and xclip prints one name
        // per line. Skipping empty parts drops the piece after the last newline, and gives an
        // empty list when nobody owns the clipboard.
        const QStringList lines = QString::fromStdString(xclipRead("TARGETS")).split('\n', Qt::SkipEmptyParts);
        std::vector<std::string> names;
        for (const QString& line : lines) names.push_back(line.toStdString());
        return names;
    }
    static bool contains(const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Another client copies text (xclip), and the change is seen.
    void outsideCopy(const char* text) {
        // Read before xclip starts, so that the change it causes cannot be missed.
        const std::int64_t count = pasteboard.changeCount();
        QProcess xclip;
        // xclip leaves a background process that goes on serving the text. With its output on the
        // null device, that process holds no pipe to this test.
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start("xclip", {"-selection", "clipboard", "-i"});
        xclip.write(text);
        // xclip reads its input up to the end, so it takes the clipboard only once this channel is
        // closed.
        xclip.closeWriteChannel();
        ASSERT_TRUE(xclip.waitForFinished());
        ASSERT_TRUE(pump([&] { return pasteboard.changeCount() != count; }));
    }

    // Members are built in this order and destroyed in reverse, and several are built from ones
    // above them: the paster needs the history, the monitor and the services to exist first. Keep
    // that order when adding one.
    Application application;
    ManualTime time;
    FakeDefaults defaults;
    AppSettings settings{defaults};
    QTemporaryDir folder;
    TemporaryFiles temporaryFiles{time, folder.filePath("temporary").toStdString()};
    ClipHistory history{time, time, temporaryFiles};
    X11Pasteboard pasteboard;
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
                                   QCoreApplication::applicationPid()}};
    std::deque<Receiver> receivers;
};

TEST_F(PasteX11Test, TextArrivesAfterAnotherWindowTookTheFocus) {
    // The monitor has to be running for the check at the end to mean something, since it could
    // otherwise not have recorded the paste.
    monitor.start();
    const ClipItem item = history.add(textItem("Hello from the history"));
    Receiver& rich = start(RICH_RECEIVER);
    // Started second, the terminal takes the keyboard from the rich window, so the paste below
    // must bring its target back to the front before it types.
    Receiver& terminal = start(TERMINAL_RECEIVER);

    EXPECT_EQ(paste(item, into(rich)).outcome, PasteOutcome::pasted);
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(rich.nextLine())).object();
    EXPECT_EQ(report["text"].toString(), "Hello from the history");
    EXPECT_EQ(workspace.keyboardFocusProcess(), rich.pid);
    // Silence here shows that the keystroke did not go to the window that had the focus before.
    EXPECT_EQ(terminal.nextLine(200), "");
    // The monitor recorded none of it.
    time.advance(Seconds(1));
    EXPECT_EQ(history.items().size(), 1u);
}

TEST_F(PasteX11Test, TheTerminalGetsCtrlShiftV) {
    Receiver& terminal = start(TERMINAL_RECEIVER);
    // Its window names a terminal's desktop id.
    const auto application = workspace.applicationOfProcess(terminal.pid);
    ASSERT_TRUE(application);
    const PasteDestination destination = PasteDestinations::from(application->bundleID);
    EXPECT_EQ(destination, PasteDestination::terminal);
    EXPECT_EQ(paste(textItem("ls -la"), into(terminal, destination)).outcome, PasteOutcome::pasted);
    EXPECT_EQ(terminal.nextLine(), "pasted ls -la");
    // The keystroke is on record once, for a key listener to tell it from the user's.
    const std::uint32_t v = layout.keyCode("v", Paster::fallbackVKeyCode, true);
    const auto injection = keys.takeInjection(v, time.uptime() - Seconds(5));
    ASSERT_TRUE(injection);
    // ModifierFlags::command stands for Ctrl here.
    EXPECT_EQ(injection->modifiers, ModifierFlags::command | ModifierFlags::shift);
    // Taking an injection uses it up: even with a limit at the start of virtual time, a second
    // call finds none.
    EXPECT_FALSE(keys.takeInjection(v, Seconds(0)));
}

TEST_F(PasteX11Test, StyleMatchedRichTextArrivesFormatted) {
    Receiver& rich = start(RICH_RECEIVER);
    // The RTF asks for Times at 40 half-points, that is 20 points, with one bold run and one link.
    // The space between them lies outside the bold group, so the bold run is expected as "bold",
    // without a trailing space.
    const ClipItem item = textItem(
        "bold link", bytesOf("{\\rtf1{\\fonttbl\\f0 Times;}\\f0\\fs40{\\b bold} "
                             "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/\"}}{\\fldrslt link}}}"));
    EXPECT_EQ(paste(item, into(rich, PasteDestination::document)).outcome, PasteOutcome::pasted);
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(rich.nextLine())).object();
    EXPECT_EQ(report["text"].toString(), "bold link");
    EXPECT_EQ(report["bold"].toArray(), QJsonArray({"bold"}));
    EXPECT_EQ(report["links"].toArray(), QJsonArray({"https://example.com/"}));
}

TEST_F(PasteX11Test, AHeldShiftHoldsTheKeystrokeBack) {
    Receiver& rich = start(RICH_RECEIVER);
    // The key stays down on the X server after xdotool has exited, until the keyup below.
    ASSERT_EQ(QProcess::execute("xdotool", {"keydown", "shift"}), 0);
    std::optional<PasteReport> report;
    // Calls the paster directly, because the paste helper would wait for a report that cannot come
    // while Shift is down.
    paster.paste(textItem("after shift"), into(rich), [&](PasteReport result) { report = result; });
    // Well past the short delay, still held back.
    const Seconds until = time.uptime() + Seconds(0.4);
    // At 5 ms a turn, 0.4 virtual seconds take about 80 turns of the event loop.
    ASSERT_TRUE(pump([&] { return time.uptime() >= until; }));
    EXPECT_FALSE(report);
    EXPECT_EQ(keys.heldModifiers(), ModifierFlags::shift);

    ASSERT_EQ(QProcess::execute("xdotool", {"keyup", "shift"}), 0);
    ASSERT_TRUE(pump([&] { return report.has_value(); }));
    EXPECT_EQ(report->outcome, PasteOutcome::pasted);
    // Ctrl+V, not Ctrl+Shift+V: the text arrived.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(rich.nextLine())).object()["text"].toString(),
              "after shift");
}

TEST_F(PasteX11Test, AnotherClientsKeyboardGrabBlocksThePaste) {
    Receiver& rich = start(RICH_RECEIVER);
    // A second connection counts as another client to the X server, although it belongs to the
    // same process.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
        other, xcb_grab_keyboard(other, false, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    // The server can refuse a grab in its reply, for instance when another client holds one.
    // Without the grab the rest would prove nothing.
    ASSERT_TRUE(grab && grab->status == XCB_GRAB_STATUS_SUCCESS);
    std::free(grab);

    const PasteReport report = paste(textItem("not typed"), into(rich));
    EXPECT_EQ(report.outcome, PasteOutcome::blockedBySecureInput);
    // X11 does not tell which client holds a grab, so no holder is reported.
    EXPECT_EQ(report.secureInputHolder, std::nullopt);
    xcb_disconnect(other);

    // The item is on the clipboard all the same, and the grab is gone with its client.
    EXPECT_EQ(xclipRead("UTF8_STRING"), "not typed");
    EXPECT_FALSE(keys.isSecureInputEnabled());
    // The blocked keystroke is not made up for once the grab has ended.
    EXPECT_EQ(rich.nextLine(200), "");
}

TEST_F(PasteX11Test, OtherClientsSeeTheTargetsOfEachWrite) {
    // In this mode no key is sent, so the test needs neither a receiver nor a target process.
    settings.setPasteMode(PasteMode::copyOnly);
    EXPECT_EQ(paste(textItem("copied only"), {}).outcome, PasteOutcome::copied);
    std::vector<std::string> names = targets();
    for (const char* name : {"text/plain;charset=utf-8", "UTF8_STRING", "org.nspasteboard.source"})
        EXPECT_TRUE(contains(names, name)) << name;
    EXPECT_FALSE(contains(names, PasteboardMarker::transient));
    EXPECT_EQ(xclipRead("org.nspasteboard.source"), "app.vanto.Vanto");

    std::optional<bool> staged;
    paster.stage(textItem("next"), {}, [&](bool written) { staged = written; });
    ASSERT_TRUE(pump([&] { return staged.has_value(); }));
    // Unlike the plain copy above, a staged write carries the transient marker.
    EXPECT_TRUE(contains(targets(), PasteboardMarker::transient));

    paster.copy(secret, {});
    names = targets();
    EXPECT_TRUE(contains(names, PasteboardMarker::concealed));
    // Clipboard managers that know KDE's hint leave out content marked this way.
    EXPECT_EQ(xclipRead("x-kde-passwordManagerHint"), "secret");

    // An image in another format than PNG is offered as PNG too.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // The item names its type and the encoded bytes go in beside it; the paster later offers them
    // under image/jpeg and converted to PNG.
    const ClipItem photo = history.add(
        ClipItem{.content = ClipContent::media({.name = "Photo", .typeIdentifier = "public.jpeg"})},
        std::make_shared<const Bytes>(jpeg.begin(), jpeg.end()));
    paster.copy(photo, {});
    names = targets();
    EXPECT_TRUE(contains(names, "image/jpeg"));
    EXPECT_TRUE(contains(names, "image/png"));
    // A PNG file begins with the byte 0x89 and the letters PNG. The hex escape ends before the P,
    // which is not a hex digit.
    EXPECT_TRUE(xclipRead("image/png").starts_with("\x89PNG"));
}

TEST_F(PasteX11Test, APastedSecretIsClearedAfterItsLifetimeUnlessSomeoneCopied) {
    monitor.start();
    settings.setSensitiveLifetimeSeconds(30);
    settings.setPasteMode(PasteMode::copyOnly);
    EXPECT_EQ(paste(secret, {}).outcome, PasteOutcome::copied);
    // One second past the lifetime of 30, so the clearing is due.
    time.advance(Seconds(31));
    EXPECT_TRUE(targets().empty());
    // Clearing the clipboard is the paster's own change and must not count as a copy by someone
    // else.
    EXPECT_FALSE(paster.someoneCopiedSinceLastWrite());

    EXPECT_EQ(paste(secret, {}).outcome, PasteOutcome::copied);
    outsideCopy("copied meanwhile");
    time.advance(Seconds(31));
    // The lifetime has run out again, but the clipboard now belongs to another client, whose text
    // must stay.
    EXPECT_EQ(xclipRead("UTF8_STRING"), "copied meanwhile");
    // Only the outside copy was recorded.
    ASSERT_EQ(history.items().size(), 1u);
    EXPECT_EQ(history.items().front().content.asRichText()->plain, "copied meanwhile");
}

}  // namespace

namespace {

// Asks the bus daemon whether the name has an owner, which does not start the service as a call to
// the name itself could.
bool accessibilityBusRuns() {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "NameHasOwner");
    call << QStringLiteral("org.a11y.Bus");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return !reply.arguments().isEmpty() && reply.arguments().front().toBool();
}

TEST_F(PasteX11Test, TheFocusedRoleComesFromTheAccessibilityBusWhenItRuns) {
    Receiver& plain = start(RICH_RECEIVER);
    // This receiver runs without the accessibility setting and gives the answer for an unknown
    // role, which the wait further down takes to mean "not registered yet".
    EXPECT_EQ(workspace.focusedRole(plain.pid), "unknown");

    QProcess bus;
    bus.setStandardOutputFile(QProcess::nullDevice());
    bus.setStandardErrorFile(QProcess::nullDevice());
    bus.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    ASSERT_TRUE(QTest::qWaitFor(accessibilityBusRuns, 10000));
    // A child process inherits the environment as it is when it starts, so the variable is set
    // just for this receiver and removed again afterwards.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    Receiver& accessible = start(RICH_RECEIVER);
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    // The application registers on the bus a moment after its window shows.
    std::string role;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            role = workspace.focusedRole(accessible.pid);
            return role != "unknown";
        },
        10000));
    EXPECT_EQ(role, "text");
    bus.terminate();
    bus.waitForFinished();
}

}  // namespace
