// The real vanto with hostile copies as the newest items (a megabyte on one line, one character of four megabytes):
// the hot key opens the panel within a second, and a call over the bus that the main thread answers comes back
// within 300 ms the whole time, copies and opening included.
#include "tests/e2e/support/VantoSession.h"
#include "tests/platform/panel/HostileTexts.h"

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
                  const QDBusMessage reply = bus.call(
                      QDBusMessage::createMethodCall("app.vanto.Vanto", "/app/vanto/Vanto", "app.vanto.Vanto1",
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
    qint64 longestMilliseconds() const { return m_longest; }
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

TEST(HostileCopies, ThePanelOpensWithinASecondAndTheBusAnswersThroughout) {
    ensureApplication();
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    BusPinger pinger;
    for (const char* name : {"OneMegabyteLine", "FourMegabyteCharacter"}) {
        const auto hostile = std::find_if(std::begin(hostileTexts), std::end(hostileTexts),
                                          [&](const HostileText& text) { return std::string(text.name) == name; });
        const qsizetype recorded = vanto.log().count("Recorded a copy (text)");
        copyLong(hostile->text());
        ASSERT_TRUE(waitUntil([&] { return vanto.log().count("Recorded a copy (text)") > recorded; }))
            << vanto.log().toStdString();
    }
    for (int opening = 0; opening < 2; ++opening) {
        const qsizetype opened = vanto.log().count("Popover opened in");
        QElapsedTimer elapsed;
        elapsed.start();
        ASSERT_EQ(run("xdotool", {"key", "super+shift+v"}).status, 0);
        ASSERT_TRUE(waitUntil([&] { return vanto.log().count("Popover opened in") > opened; }))
            << vanto.log().toStdString();
        EXPECT_LT(elapsed.elapsed(), 1000) << "opening " << opening;
        // Open for a while, then closed again with the hot key.
        QTest::qWait(500);
        const qsizetype closed = vanto.log().count("Popover closed");
        ASSERT_EQ(run("xdotool", {"key", "super+shift+v"}).status, 0);
        ASSERT_TRUE(waitUntil([&] { return vanto.log().count("Popover closed") > closed; }));
    }
    pinger.stop();
    std::printf("[ figures  ] longest bus answer %lld ms\n", pinger.longestMilliseconds());
    EXPECT_EQ(pinger.failures(), 0);
    EXPECT_LT(pinger.longestMilliseconds(), 300);
    EXPECT_EQ(vanto.stop(), 0) << vanto.log().toStdString();
}

}  // namespace
