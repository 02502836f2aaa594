// A runaway script floods the running vanto with OpenPanel calls from a process of its own, a thousand a second:
// every call is answered at once, the panel is built once per burst instead of once per call, nothing opens any
// more once the calls stop, and the memory the burst took is given back; calls with megabytes of text leave no
// memory behind either. Prints its figures.
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace vanto;
using namespace vanto::testing;

namespace {

// A line of /proc/<pid>/status in kilobytes ("VmRSS", "VmHWM"); -1 when unreadable.
long statusKilobytes(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

int openings(VantoProcess& vanto) {
    return static_cast<int>(vanto.log().count(QStringLiteral("app.vanto.Vanto.app info: Popover opened in ")));
}

TEST(BusFlood, OpenPanelCallsJoinOneOpeningAndLeaveNothingBehind) {
    ensureApplication();
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitForLine("app.vanto.Vanto.store info: History loaded: 0 items")) << vanto.log().toStdString();
    // The first opening builds what every later one reuses (fonts, icons, caches).
    ASSERT_EQ(runVanto({"--open"}).status, 0);
    ASSERT_TRUE(waitUntil([&] { return openings(vanto) == 1; }));
    QTest::qWait(1500);
    const long warm = statusKilobytes(vanto.pid(), "VmRSS");

    constexpr int seconds = 3;
    const CommandResult flood =
        run(QStringLiteral(BUS_FLOOD), {"OpenPanel", "1000", QString::number(seconds)}, {}, std::chrono::seconds(120));
    EXPECT_EQ(flood.status, 0) << flood.out.toStdString() << flood.err.toStdString();
    // (The log is read while this thread handles events.)
    QTest::qWait(1000);
    const int afterFlood = openings(vanto);
    // The calls stopped: so does the panel.
    QTest::qWait(2000);
    const int later = openings(vanto);
    const long after = statusKilobytes(vanto.pid(), "VmRSS");
    const long peak = statusKilobytes(vanto.pid(), "VmHWM");
    std::printf(
        "[ figures  ] %d OpenPanel calls in %d s: %s[ figures  ] openings %d (2 s later %d); RSS %ld kB "
        "warm, %ld kB peak, %ld kB after\n",
        1000 * seconds, seconds, flood.out.toUtf8().constData(), afterFlood - 1, later - 1, warm, peak, after);

    // At most one opening per merge window while the calls last (and the first).
    EXPECT_LE(afterFlood - 1, seconds + 2);
    EXPECT_EQ(later, afterFlood);
    EXPECT_LT(after - warm, 40 * 1024);
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
}

// Calls that carry a 10 MB text, to a method that takes a word and to one vanto does not have, from a process of
// the session: refused, and the memory their messages took is given back.
TEST(BusFlood, LargeArgumentsLeaveNoMemoryBehind) {
    ensureApplication();
    VantoProcess vanto;
    ASSERT_TRUE(vanto.waitUntilWatching()) << vanto.log().toStdString();
    QTest::qWait(1000);
    const long before = statusKilobytes(vanto.pid(), "VmRSS");

    const QString large(10 * 1000 * 1000, u'x');
    for (const char* method : {"PauseCapture", "NoSuchMethod"}) {
        for (int call = 0; call < 5; ++call) {
            QDBusMessage request = QDBusMessage::createMethodCall("app.vanto.Vanto", "/app/vanto/Vanto",
                                                                  "app.vanto.Vanto1", QString::fromLatin1(method));
            request << large;
            const QDBusMessage reply = QDBusConnection::sessionBus().call(request, QDBus::Block, 60000);
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method;
            EXPECT_LT(reply.errorMessage().size(), 200) << method;
        }
    }
    QTest::qWait(1000);
    const long after = statusKilobytes(vanto.pid(), "VmRSS");
    std::printf("[ figures  ] ten calls with 10 MB each: RSS %ld kB before, %ld kB after\n", before, after);
    // Each message takes about 30 MB while it is read; what stays is less than one of them.
    EXPECT_LT(after - before, 10 * 1024);
    EXPECT_EQ(vanto.stop(SIGTERM), 0);
}

}  // namespace
