// The real vanto with hostile copies as the newest items (a megabyte on one line, one character of four megabytes):
// the hot key opens the panel within a second, and a call over the bus that the main thread answers comes back
// within 300 ms the whole time, copies and opening included. Both are measured beside the same steps with ordinary
// copies in the same run, so that a busy machine does not count against the hostile ones.
#include "tests/app/gui/panel/HostileTexts.h"
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Calls ResumeCapture (answered on vanto's main thread) one after the other from a thread of its own, with a
// connection of its own, and keeps the longest wait for an answer.
class BusPinger {
public:
    BusPinger()
        : m_thread([this] {
              QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "pinger");
              while (!m_stop) {
                  QElapsedTimer waited;
                  waited.start();
                  const QDBusMessage reply =
                      bus.call(QDBusMessage::createMethodCall("app.vanto.Vanto", "/app/vanto/Vanto", "app.vanto.Vanto1",
                                                              "ResumeCapture"),
                               QDBus::Block, 5000);
                  if (reply.type() != QDBusMessage::ReplyMessage) ++m_failures;
                  m_longest = std::max<qint64>(m_longest, waited.elapsed());
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~BusPinger() { stop(); }
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    // The longest wait since the last call.
    qint64 takeLongestMilliseconds() { return m_longest.exchange(0); }
    int failures() const { return m_failures; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_longest = 0;
    std::atomic<int> m_failures = 0;
    std::thread m_thread;
};

// Copies as another application does, through xclip's standard input (the text is too long for an argument).
void copyLong(const std::string& text) {
    run("xclip", {"-selection", "clipboard", "-t", "UTF8_STRING", "-i"}, QByteArray::fromStdString(text));
}

struct Figures {
    qint64 longestOpening = 0;
    qint64 longestBusAnswer = 0;
};

// Copies the texts, then opens and closes the panel twice with the hot key.
Figures copyAndOpen(VantoProcess& vanto, BusPinger& pinger, const std::vector<std::string>& texts) {
    Figures figures;
    pinger.takeLongestMilliseconds();
    for (const std::string& text : texts) {
        const qsizetype recorded = vanto.log().count("Recorded a copy (text)");
        copyLong(text);
        EXPECT_TRUE(waitUntil([&] { return vanto.log().count("Recorded a copy (text)") > recorded; }))
            << vanto.log().toStdString();
    }
    for (int opening = 0; opening < 2; ++opening) {
        const qsizetype opened = vanto.log().count("Popover opened in");
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(run("xdotool", {"key", "super+shift+v"}).status, 0);
        EXPECT_TRUE(waitUntil([&] { return vanto.log().count("Popover opened in") > opened; }))
            << vanto.log().toStdString();
        figures.longestOpening = std::max(figures.longestOpening, elapsed.elapsed());
        // Open for a while, then closed again with the hot key.
        QTest::qWait(500);
        const qsizetype closed = vanto.log().count("Popover closed");
        EXPECT_EQ(run("xdotool", {"key", "super+shift+v"}).status, 0);
        EXPECT_TRUE(waitUntil([&] { return vanto.log().count("Popover closed") > closed; }));
    }
    figures.longestBusAnswer = pinger.takeLongestMilliseconds();
    return figures;
}

TEST(HostileCopies, ThePanelOpensWithinASecondAndTheBusAnswersThroughout) {
    ensureApplication();
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    BusPinger pinger;
    const Figures ordinary = copyAndOpen(
        vanto, pinger,
        {"An ordinary copy of a sentence or two.", "A second ordinary copy, a little longer than the first."});
    std::vector<std::string> hostile;
    for (const char* name : {"OneMegabyteLine", "FourMegabyteCharacter"}) {
        const auto text = std::find_if(std::begin(hostileTexts), std::end(hostileTexts),
                                       [&](const HostileText& each) { return std::string(each.name) == name; });
        hostile.push_back(text->text());
    }
    const Figures withHostile = copyAndOpen(vanto, pinger, hostile);
    pinger.stop();
    std::printf("[ figures  ] longest opening %lld ms, bus answer %lld ms (ordinary copies: %lld ms, %lld ms)\n",
                withHostile.longestOpening, withHostile.longestBusAnswer, ordinary.longestOpening,
                ordinary.longestBusAnswer);
    EXPECT_EQ(pinger.failures(), 0);
    EXPECT_LT(withHostile.longestOpening, ordinary.longestOpening + 1000);
    EXPECT_LT(withHostile.longestBusAnswer, ordinary.longestBusAnswer + 300);
    EXPECT_EQ(vanto.stop(), 0) << vanto.log().toStdString();
}

}  // namespace
