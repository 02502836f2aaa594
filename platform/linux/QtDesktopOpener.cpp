#include "platform/linux/QtDesktopOpener.h"

#include "platform/linux/ChildProcesses.h"

#include <QUrl>

namespace vanto {

bool QtDesktopOpener::open(const URL& url) {
    return ChildProcesses::openUrl(QUrl(QString::fromStdString(url.text()), QUrl::StrictMode));
}

}  // namespace vanto
