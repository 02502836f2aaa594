/*
 * Checks how messages written through Log arrive in Qt's logging once QtLogSink is installed. The
 * fixture puts a recording message handler in Qt's place, so each message travels from Log through
 * the sink and Qt's category filter into captured, where the tests compare type, category and
 * text. Handler, sink and filter rules belong to the whole process, so they are set up and undone
 * around each test.
 */
#include "core/support/Log.h"
#include "platform/linux/QtLogSink.h"

#include <gtest/gtest.h>
#include <QLoggingCategory>

#include <string>
#include <vector>

using namespace vanto;

namespace {

struct Captured {
    QtMsgType type;
    std::string category;
    std::string message;
    // Lets a test compare whole lists, so a missing, extra or reordered message fails it too.
    friend bool operator==(const Captured&, const Captured&) = default;
};

// Global because Qt takes a plain function as its handler, which cannot carry a pointer to the
// fixture.
std::vector<Captured> captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    captured.push_back({type, context.category ? context.category : "", message.toStdString()});
}

class QtLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        captured.clear();
        m_previous = qInstallMessageHandler(capture);
        QtLogSink::install();
    }
    void TearDown() override {
        // Logging is detached from Qt first, then the handler found at set-up returns.
        Log::setSink(nullptr);
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler m_previous = nullptr;
};

const std::vector<Log::Category> everyCategory = {Log::Category::app, Log::Category::capture, Log::Category::paste,
                                                  Log::Category::store, Log::Category::search};

}  // namespace

TEST_F(QtLogSinkTest, LevelsMapToQtTypesAndInfoShowsWhileDebugStaysOffByDefault) {
    for (Log::Category category : everyCategory) {
        Log::fault(category) << "fault";
        // The private value arrives as a placeholder while the plain number is kept: "error
        // <private> 3".
        Log::error(category) << "error " << Log::Private{"Terminal"} << " " << 3;
        Log::notice(category) << "notice";
        Log::info(category) << "info";
        Log::debug(category) << "debug";

        const std::string name = Log::categoryName(category);
        EXPECT_EQ(QtLogSink::category(category).categoryName(), name);
        // Five calls leave four records: debug is filtered out, and fault and error share Qt's
        // critical type.
        EXPECT_EQ(captured, (std::vector<Captured>{{QtCriticalMsg, name, "fault"},
                                                   {QtCriticalMsg, name, "error <private> 3"},
                                                   {QtWarningMsg, name, "notice"},
                                                   {QtInfoMsg, name, "info"}}))
            << name;
        captured.clear();
    }
}

TEST_F(QtLogSinkTest, LoggingRulesTurnDebugOnAndInfoOff) {
    // The first rule turns debug on for every category below the prefix; the second silences info
    // for store alone, so info for app still shows.
    QLoggingCategory::setFilterRules("app.vanto.Vanto.*.debug=true\napp.vanto.Vanto.store.info=false");
    // Percent signs and quotes must arrive unchanged, which shows that the text is not used as a
    // format string.
    Log::debug(Log::Category::capture) << "types: %s 100% \"quoted\"";
    Log::info(Log::Category::store) << "hidden";
    Log::info(Log::Category::app) << "shown";
    EXPECT_EQ(captured, (std::vector<Captured>{{QtDebugMsg, "app.vanto.Vanto.capture", "types: %s 100% \"quoted\""},
                                               {QtInfoMsg, "app.vanto.Vanto.app", "shown"}}));
}
