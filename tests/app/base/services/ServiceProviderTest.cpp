#include "tests/app/base/capture/CaptureTesting.h"

#include "app/base/services/AppIntents.h"
#include "app/base/services/ApplicationAdaptor.h"
#include "app/base/services/IntentTarget.h"
#include "app/base/services/ServiceProvider.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>

#include <utility>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The provider on the test's private session bus, called from a second connection as `vanto --add-selection`
// would call it.
class ServiceProviderTest : public CaptureTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_TRUE(provider.registerOn(QDBusConnection::sessionBus()));
    }
    void TearDown() override { QDBusConnection::sessionBus().unregisterObject(ServiceProvider::objectPath); }

    QDBusPendingCall addSelection() {
        return client.asyncCall(QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                               ServiceProvider::objectPath,
                                                               ServiceProvider::interfaceName, "AddSelection"));
    }

    static QString answer(QDBusPendingCall call) {
        waitFor([&] { return call.isFinished(); });
        QDBusPendingReply<QString> reply(call);
        return reply.isValid() ? reply.value() : "<error: " + reply.error().message() + ">";
    }

    FakePasteboard selection;
    ServiceProvider provider{*monitor, selection};
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
};

TEST_F(ServiceProviderTest, AnswersWithTheOutcome) {
    selection.copy({text("selected words")});
    EXPECT_EQ(answer(addSelection()), "");
    EXPECT_EQ(plainTextAt(0), "selected words");

    selection.copy({});
    EXPECT_EQ(answer(addSelection()), "Vanto couldn’t add this to its history.");
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(ServiceProviderTest, AnswersABackgroundClassificationOnlyOnceItIsRecorded) {
    const std::string large(PasteboardMonitor::backgroundClassificationBytes * 4, 'w');
    selection.copy({text(large)});
    QDBusPendingCall call = addSelection();
    bool recordedWhenAnswered = false;
    waitFor([&] {
        recordedWhenAnswered = !items().empty();
        return call.isFinished();
    });
    EXPECT_EQ(answer(call), "");
    EXPECT_TRUE(recordedWhenAnswered);
    EXPECT_EQ(plainTextAt(0), large);

    // Too large to keep: a placeholder, and the error.
    selection.copy({text(std::string(AppSettings::maximumTextBytes + 1, 'x'))});
    EXPECT_EQ(answer(addSelection()), ServiceProvider::errorText());
    EXPECT_TRUE(items()[0].notSaved.has_value());
}

TEST_F(ServiceProviderTest, RequestsWhileTheSelectionIsBeingReadShareThatRead) {
    selection.copy({text("selected once")});
    selection.holdsReads = true;
    std::vector<QDBusPendingCall> calls;
    for (std::size_t i = 0; i < PasteboardMonitor::sharedServiceReadLimit + 3; ++i) calls.push_back(addSelection());
    // The three beyond the limit are refused at once; the others wait for the one read.
    ASSERT_TRUE(waitFor([&] { return calls.back().isFinished(); }));
    EXPECT_EQ(selection.heldReadCount(), 1u);
    for (std::size_t i = PasteboardMonitor::sharedServiceReadLimit; i < calls.size(); ++i)
        EXPECT_EQ(answer(calls[i]), ServiceProvider::errorText());
    EXPECT_FALSE(calls.front().isFinished());

    selection.finishReads();
    for (std::size_t i = 0; i < PasteboardMonitor::sharedServiceReadLimit; ++i) EXPECT_EQ(answer(calls[i]), "");
    EXPECT_EQ(items().size(), 1u);

    // A request after the read has ended reads the selection again.
    selection.holdsReads = false;
    selection.copy({text("selected again")});
    EXPECT_EQ(answer(addSelection()), "");
    EXPECT_EQ(plainTextAt(0), "selected again");
}

// A burst of calls that bring a window up is answered at once and shows at most one window a turn of the event loop:
// the first call's at once, then, once, the newest asked after it, with the newest activation token they brought.
TEST_F(ServiceProviderTest, ABurstOfWindowRequestsShowsTheFirstAndTheNewest) {
    struct Target : IntentTarget {
        void openFromIntent(const QString& token) override { shown.push_back("panel " + token); }
        void pauseCapture(Date) override {}
        bool resumeCapture() override { return false; }
        QStringList shown;
    } target;
    AppIntents intents(time);
    intents.setTarget(&target);
    provider.setIntents(&intents);
    auto* adaptor = new ApplicationAdaptor(
        &provider, intents, {.reopen = [&](const QString& token) { target.shown.push_back("settings " + token); }});
    const auto token = [](const QString& value) { return QVariantMap{{"activation-token", value}}; };
    const auto shownBeforeTheTurn = [&] { return std::exchange(target.shown, {}); };
    const auto shownInTheTurn = [&] {
        QCoreApplication::processEvents();
        return std::exchange(target.shown, {});
    };

    for (int call = 0; call < 1000; ++call) adaptor->Activate(token(QString("t%1").arg(call)));
    EXPECT_EQ(shownBeforeTheTurn(), QStringList{"settings t0"});
    EXPECT_EQ(shownInTheTurn(), QStringList{"settings t999"});
    EXPECT_EQ(shownInTheTurn(), QStringList{});

    // A quiet turn's call runs at once. Of those after it, the newest wins, and one without a token keeps the newest
    // token asked before it.
    adaptor->ActivateAction("open", {}, {}, {});
    adaptor->Activate(token("older"));
    adaptor->ActivateAction("open", {}, token("newest"), {});
    adaptor->Activate({});
    EXPECT_EQ(shownBeforeTheTurn(), QStringList{"panel "});
    EXPECT_EQ(shownInTheTurn(), QStringList{"settings newest"});

    for (int call = 0; call < 1000; ++call) provider.OpenPanel();
    EXPECT_EQ(shownBeforeTheTurn(), QStringList{"panel "});
    EXPECT_EQ(shownInTheTurn(), QStringList{"panel "});
}

}  // namespace
