// The feedback message: its version text, its body, and a mailto URL that carries every character intact to the
// desktop's mail handler.
#include "app/base/lifecycle/Feedback.h"
#include "tests/app/base/lifecycle/LifecycleTesting.h"

#include <gtest/gtest.h>
#include <QDesktopServices>
#include <QSysInfo>
#include <QUrlQuery>

#include <optional>

using namespace vanto;

namespace {

TEST(Feedback, AppVersionWritesAMissingPartAsAQuestionMark) {
    EXPECT_EQ(Feedback::appVersion(QStringLiteral("1.4"), QStringLiteral("212")), "1.4 (212)");
    EXPECT_EQ(Feedback::appVersion(QStringLiteral("1.4"), std::nullopt), "1.4 (?)");
    EXPECT_EQ(Feedback::appVersion(std::nullopt, QString()), "? (?)");
    EXPECT_EQ(Feedback::subject(Feedback::appVersion(QStringLiteral("1.4"), std::nullopt)), "Vanto 1.4 (?) feedback");
}

TEST(Feedback, TheBodyLeavesRoomThenGivesOneLineOfFacts) {
    EXPECT_EQ(Feedback::body("1.4 (212)", "Debian GNU/Linux 12 (bookworm)", "ThinkPad X1"),
              QStringLiteral("\n\n\u2014\nVanto 1.4 (212) \u00B7 Debian GNU/Linux 12 (bookworm) \u00B7 ThinkPad X1"));
}

TEST(Feedback, TheMailUrlCarriesEveryCharacterIntact) {
    const QString subject = QStringLiteral("a & b = c + d");
    const QString body = QStringLiteral("\n\nline two?\u2014 #5 100% é");
    const QUrl url = Feedback::mailUrl(subject, body);
    const QByteArray encoded = url.toEncoded();
    EXPECT_TRUE(encoded.startsWith("mailto:support@vanto.app?subject=a%20%26%20b%20%3D%20c%20%2B%20d&body="))
        << encoded.toStdString();
    EXPECT_TRUE(encoded.contains("%0A%0Aline%20two%3F%E2%80%94%20%235%20100%25%20%C3%A9")) << encoded.toStdString();
    // Read back as a mail application does.
    const QUrlQuery query(QUrl::fromEncoded(encoded));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
}

class MailHandler : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(Feedback, ComposeOpensTheMessageThroughTheDesktopsMailHandler) {
    vanto::testing::ensureApplication();
    MailHandler handler;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handler, "open");
    Feedback::compose();
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(handler.urls.size(), 1u);
    const QUrl& url = handler.urls[0];
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@vanto.app");
    const QUrlQuery query(url);
    const QString version = Feedback::appVersion();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), "Vanto " + version + " feedback");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              Feedback::body(version, QSysInfo::prettyProductName(), Feedback::modelName()));
}

}  // namespace

#include "FeedbackTest.moc"
