// The feedback message: its version text, its body, and a mailto URL that carries every character intact to the
// desktop's mail handler.
#include "app/base/lifecycle/Feedback.h"
#include "tests/app/base/lifecycle/LifecycleTesting.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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

// The desktop's mail handler is reached through xdg-open: a stand-in on PATH records the URL it is given, so that
// the test reads the same on a machine with or without a real xdg-open.
TEST(Feedback, ComposeOpensTheMessageThroughTheDesktopsMailHandler) {
    vanto::testing::ensureApplication();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.url.part\" && /bin/mv \"$0.url.part\" \"$0.url\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    Feedback::compose();
    qputenv("PATH", path);

    QFile received(bin.filePath(QStringLiteral("xdg-open.url")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.exists(); }, 10000));
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    const QUrl url = QUrl::fromEncoded(received.readAll());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@vanto.app");
    const QUrlQuery query(url);
    const QString version = Feedback::appVersion();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), "Vanto " + version + " feedback");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              Feedback::body(version, QSysInfo::prettyProductName(), Feedback::modelName()));
}

}  // namespace
