#include "platform/linux/DesktopSession.h"

#include <QStringList>

namespace vanto::DesktopSession {

bool isWayland() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

QString customShortcutSettings() {
    // XDG_CURRENT_DESKTOP lists the desktop's names, most specific first ("ubuntu:GNOME").
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    if (desktops.contains(QLatin1String("GNOME")))
        return QStringLiteral("Settings › Keyboard › View and Customize Shortcuts › Custom Shortcuts");
    if (desktops.contains(QLatin1String("KDE")))
        return QStringLiteral("System Settings › Shortcuts › Custom Shortcuts");
    if (desktops.contains(QLatin1String("XFCE"))) return QStringLiteral("Settings › Keyboard › Application Shortcuts");
    return {};
}

}  // namespace vanto::DesktopSession
