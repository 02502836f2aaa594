#include "app/base/lifecycle/Feedback.h"

#include "app/base/words/Texts.h"
#include "platform/linux/ChildProcesses.h"

#include <QFile>
#include <QSysInfo>

namespace vanto::Feedback {

namespace {

// Where Linux keeps what the firmware says the computer is.
constexpr const char* modelFile = "/sys/devices/virtual/dmi/id/product_name";

}  // namespace

QString appVersion() {
    return appVersion(QStringLiteral(VANTO_VERSION), QStringLiteral(VANTO_BUILD));
}

QString appVersion(const std::optional<QString>& version, const std::optional<QString>& build) {
    const auto shown = [](const std::optional<QString>& text) {
        return text && !text->isEmpty() ? *text : QStringLiteral("?");
    };
    return shown(version) + QStringLiteral(" (") + shown(build) + QLatin1Char(')');
}

QString modelName() {
    QFile file(QString::fromLatin1(modelFile));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // One line; a zero byte ends it as well. Invalid UTF-8 is repaired.
    QByteArray bytes = file.read(256);
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) bytes.truncate(zero);
    return QString::fromUtf8(bytes).trimmed();
}

QString subject(const QString& appVersion) {
    return localizedFormat("Vanto %@ feedback", {appVersion.toStdString()});
}

QString body(const QString& appVersion, const QString& systemName, const QString& model) {
    // Room for the user's words first, then one line of facts.
    return QStringLiteral("\n\n\u2014\nVanto ") + appVersion + QStringLiteral(" \u00B7 ") + systemName +
           QStringLiteral(" \u00B7 ") + model;
}

QUrl mailUrl(const QString& subject, const QString& body) {
    // Every character outside the unreserved set is escaped, so that "&", "=" and "+" in the texts never read as
    // a separator or a space.
    const QByteArray query = "subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromLatin1(address));
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void compose() {
    const QString version = appVersion();
    const QUrl url = mailUrl(subject(version), body(version, QSysInfo::prettyProductName(), modelName()));
    if (url.isValid()) ChildProcesses::openUrl(url);
}

}  // namespace vanto::Feedback
