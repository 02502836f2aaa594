#include "platform/linux/QtDesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace vanto {

bool QtDesktopOpener::open(const URL& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url.text()), QUrl::StrictMode));
}

}  // namespace vanto
