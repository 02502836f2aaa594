#include "app/gui/look/AppIcons.h"

#include "app/base/words/Texts.h"
#include "app/gui/look/Symbols.h"
#include "core/classify/PasteboardMarker.h"
#include "core/search/AppNames.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace vanto {

namespace {

AppIcons* sharedIcons = nullptr;

// A desktop entry's Icon value: an absolute path to an image, else a name in the icon theme. Null when neither
// finds a picture.
QIcon resolved(const std::string& iconKey) {
    const QString value = QString::fromStdString(iconKey);
    if (QDir::isAbsolutePath(value)) return QFileInfo(value).isFile() ? QIcon(value) : QIcon();
    return QIcon::fromTheme(value);
}

}  // namespace

AppIcons* AppIcons::shared() {
    return sharedIcons;
}

void AppIcons::setShared(AppIcons* icons) {
    sharedIcons = icons;
}

std::optional<AppIcons::Icon> AppIcons::icon(const std::optional<std::string>& bundleID) {
    if (!bundleID) return std::nullopt;
    const std::string visible = AppNames::visibleBundleID(*bundleID);
    if (const auto found = m_cache.find(visible); found != m_cache.end()) return found->second;

    Icon icon;
    if (visible == PasteboardMarker::universalClipboardSource) {
        icon = {Symbols::qicon(QStringLiteral("laptopcomputer.and.iphone")), localized("Universal Clipboard")};
    } else {
        const auto key = m_workspace.applicationIcon(visible);
        if (!key) return std::nullopt;
        icon.icon = resolved(*key);
        if (icon.icon.isNull()) return std::nullopt;
    }
    return m_cache.emplace(visible, icon).first->second;
}

}  // namespace vanto
