#pragma once

#include <QIcon>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>

namespace vanto {

class Workspace;

// The icons of the applications copies come from, by identifier. A helper process shows its application's icon
// (one cache entry for both); copies from another device show a device symbol; everything else is the icon its
// desktop entry names, from the icon theme or its path. Found icons are kept for the life of the process; misses
// are not, so an application installed later is found at the next call. Main thread only.
class AppIcons {
public:
    struct Icon {
        QIcon icon;
        // Spoken for a symbol that stands for no application; empty for application icons.
        QString accessibilityDescription;
    };

    // `workspace` must outlive the icons.
    explicit AppIcons(Workspace& workspace) : m_workspace(workspace) {}

    // The icons start-up set up for the views; none before.
    static AppIcons* shared();
    static void setShared(AppIcons* icons);

    std::optional<Icon> icon(const std::optional<std::string>& bundleID);

private:
    Workspace& m_workspace;
    std::unordered_map<std::string, Icon> m_cache;
};

}  // namespace vanto
