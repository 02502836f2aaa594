#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// The applications installed as desktop entries (the .desktop files of the XDG application folders), by
// desktop-file id. Read on first use and again after a folder changed. Main thread only.
class DesktopEntries {
public:
    struct Entry {
        // "org.gnome.Terminal" for …/applications/org.gnome.Terminal.desktop; sub-folders join with "-".
        std::string id;
        // Name in the user's language, else the untranslated Name.
        std::string name;
        std::string startupWMClass;
        // The Icon key: a theme icon name or an absolute path; empty without one.
        std::string icon;
        // NoDisplay: installed, but not offered in the desktop's menus.
        bool noDisplay = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The "applications" folders of $XDG_DATA_HOME and $XDG_DATA_DIRS (with their defaults), in precedence order.
    static QStringList defaultFolders();

    explicit DesktopEntries(QStringList folders = defaultFolders());

    // The entry with this id; earlier folders win, and a Hidden entry hides the id.
    std::optional<Entry> find(const std::string& id);
    // The first entry (in precedence order) whose StartupWMClass is exactly `wmClass`.
    std::optional<Entry> findByStartupWMClass(const std::string& wmClass);
    // Every entry, one per id, in precedence order.
    const std::vector<Entry>& entries();

private:
    void scanIfStale();

    QStringList m_folders;
    QFileSystemWatcher m_watcher;
    bool m_isStale = true;
    std::vector<Entry> m_entries;
};

}  // namespace vanto
