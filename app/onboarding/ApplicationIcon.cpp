/*
 * Supplies the application's icon, with a bundled one as fallback, and the location of its desktop
 * file.
 */
#include "app/onboarding/ApplicationIcon.h"

#include <QIcon>
#include <QStandardPaths>

namespace vanto::ApplicationIcon {

QPixmap pixmap(int size, qreal scale) {
    const QIcon icon = QIcon::fromTheme("app.vanto.Vanto", QIcon(":/icons/app.vanto.Vanto-symbolic.svg"));
    QPixmap result = icon.pixmap(QSize(size, size), scale);
    result.setDevicePixelRatio(scale);
    return result;
}

// An empty URL means that no applications directory holds the file.
QUrl desktopFileUrl() {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, "app.vanto.Vanto.desktop");
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

}  // namespace vanto::ApplicationIcon
