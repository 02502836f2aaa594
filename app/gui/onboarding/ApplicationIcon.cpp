#include "app/gui/onboarding/ApplicationIcon.h"

#include <QIcon>
#include <QStandardPaths>

namespace vanto::ApplicationIcon {

QIcon icon() {
    return QIcon::fromTheme("app.vanto.Vanto", QIcon(":/icons/app.vanto.Vanto.svg"));
}

QPixmap pixmap(int size, qreal scale) {
    QPixmap result = icon().pixmap(QSize(size, size), scale);
    result.setDevicePixelRatio(scale);
    return result;
}

QUrl desktopFileUrl() {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, "app.vanto.Vanto.desktop");
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

}  // namespace vanto::ApplicationIcon
