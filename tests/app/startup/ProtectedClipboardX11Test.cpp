// A protected item that Vanto put on the real X11 clipboard is gone from it after a screen lock and after a quit,
// read by another client; a protected copy made in another program, and anything copied after Vanto's write, stay.
#include "tests/app/startup/StartupTesting.h"

#include "app/base/paste/Paster.h"
#include "platform/linux/X11Pasteboard.h"

#include <QProcess>
#include <QTest>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Protected by default.
const std::string cardNumber = "4111 1111 1111 1111";

// Runs xclip on the clipboard to its end, handling events meanwhile (this process may be the owner it reads from);
// its output.
std::string xclip(const QStringList& arguments, const std::string& input = {}) {
    QProcess process;
    // A copy's server process lives on after xclip returns; it must not hold our pipes.
    if (!input.empty()) process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start("xclip", QStringList{"-selection", "clipboard"} + arguments);
    if (!process.waitForStarted()) return {};
    process.write(QByteArray::fromStdString(input));
    process.closeWriteChannel();
    QByteArray output;
    waitFor([&] {
        output += process.readAllStandardOutput();
        return process.state() == QProcess::NotRunning;
    });
    return output.toStdString();
}

std::string clipboardText() {
    return xclip({"-o", "-t", "UTF8_STRING"});
}

// Another program copies the text; returns once the clipboard offers it.
void copyElsewhere(const std::string& text) {
    xclip({"-t", "UTF8_STRING", "-i"}, text);
    ASSERT_TRUE(waitFor([&] { return clipboardText() == text; }));
}

enum class Event { screenLock, quit };

// Who put the protected value on the clipboard, and whether it is still the newest copy.
enum class Arrangement { copiedByVanto, stagedByVanto, copiedElsewhere, copiedOverElsewhere };

struct Case {
    Event event;
    Arrangement arrangement;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    constexpr const char* arrangements[] = {"copiedByVanto", "stagedByVanto", "copiedElsewhere", "copiedOverElsewhere"};
    return out << (c.event == Event::quit ? "quit" : "screenLock") << "_" << arrangements[int(c.arrangement)];
}

class ProtectedClipboardTest : public DelegateTest, public ::testing::WithParamInterface<Case> {
protected:
    ProtectedClipboardTest() { usedClipboard = &x11Clipboard; }

    // The protected item, captured from another program's copy.
    ClipItem capturedSecret() {
        copyElsewhere(cardNumber);
        EXPECT_TRUE(waitFor([&] {
            poll();
            return !history().items().empty();
        }));
        const ClipItem item = history().items().front();
        EXPECT_EQ(item.kind(), ClipKind::secret);
        return item;
    }

    void copyFromPanel(const ClipItem& item) {
        bool done = false;
        delegate->paster()->copy(item, {}, [&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }

    void stage(const ClipItem& item) {
        std::optional<bool> staged;
        delegate->paster()->stage(item, {}, [&](bool written) { staged = written; });
        ASSERT_TRUE(waitFor([&] { return staged.has_value(); }));
        ASSERT_TRUE(*staged);
    }

    X11Pasteboard x11Clipboard;
};

TEST_P(ProtectedClipboardTest, OnlyWhatVantoPutThereLeavesTheClipboard) {
    const auto [event, arrangement] = GetParam();
    AppSettings(defaults).setHasCompletedOnboarding(true);
    launch();
    const ClipItem secret = capturedSecret();
    std::string expected = cardNumber;
    switch (arrangement) {
        case Arrangement::copiedByVanto:
            copyFromPanel(secret);
            expected = {};
            break;
        case Arrangement::stagedByVanto:
            stage(secret);
            expected = {};
            break;
        case Arrangement::copiedElsewhere:
            break;
        case Arrangement::copiedOverElsewhere:
            copyFromPanel(secret);
            expected = "copied after Vanto";
            copyElsewhere(expected);
            break;
    }
    ASSERT_EQ(clipboardText(), expected.empty() ? cardNumber : expected);

    if (event == Event::screenLock)
        screenLock.lock();
    else
        quit();
    // The delegate is gone after a quit, but its clipboard connection is not: what it still owned, it would serve.
    EXPECT_EQ(clipboardText(), expected);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Event event : {Event::screenLock, Event::quit})
        for (const Arrangement arrangement : {Arrangement::copiedByVanto, Arrangement::stagedByVanto,
                                              Arrangement::copiedElsewhere, Arrangement::copiedOverElsewhere})
            all.push_back({event, arrangement});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Clipboard, ProtectedClipboardTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

}  // namespace
