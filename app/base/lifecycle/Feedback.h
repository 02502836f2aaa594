#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vanto {

// "Send Feedback…": a new message in the user's mail application, to Vanto's support address, whose subject and
// body already name the version, the system and the computer's model. Main thread only.
namespace Feedback {

// The maker's support address, fixed for the build.
inline constexpr const char* address = "support@vanto.app";

// "1.4 (212)": the version and the build number; "?" for either when it is missing.
QString appVersion();
QString appVersion(const std::optional<QString>& version, const std::optional<QString>& build);

// The computer's model as the firmware names it ("ThinkPad X1 Carbon Gen 9"); empty when it cannot be read.
QString modelName();

// The message's subject and body, and the mailto URL that carries them.
QString subject(const QString& appVersion);
QString body(const QString& appVersion, const QString& systemName, const QString& model);
QUrl mailUrl(const QString& subject, const QString& body);

// Opens the message through the desktop's handler of mailto URLs; nothing visible happens without one.
void compose();

}  // namespace Feedback
}  // namespace vanto
