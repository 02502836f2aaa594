#include "app/startup/MenuBarIcon.h"

#include "app/views/Texts.h"

namespace vanto::MenuBarIcon {

QString themeName(bool paused) {
    return paused ? QStringLiteral("app.vanto.Vanto-paused-symbolic") : QStringLiteral("app.vanto.Vanto-symbolic");
}

QIcon icon(bool paused) {
    return QIcon::fromTheme(themeName(paused), QIcon(QStringLiteral(":/icons/%1.svg").arg(themeName(paused))));
}

QString accessibleName(bool paused) {
    return paused ? localized("Vanto, paused") : localized("Vanto");
}

}  // namespace vanto::MenuBarIcon
