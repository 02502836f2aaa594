#pragma once

#include <QIcon>
#include <QPixmap>
#include <QUrl>

namespace vanto::ApplicationIcon {

// Vanto's icon from the icon theme (as installed with the desktop entry), else the bundled one.
QIcon icon();
QPixmap pixmap(int size, qreal scale);
// The installed desktop entry of Vanto, which a desktop's application lists take as Vanto; empty when none is
// installed.
QUrl desktopFileUrl();

}  // namespace vanto::ApplicationIcon
