#include "platform/linux/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <map>

namespace vanto {

namespace {

// The keys of one [Desktop Entry] group, escapes resolved.
using Keys = std::map<QString, QString>;

QString unescaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
            case 's':
                out += u' ';
                break;
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            default:
                out += value[i];
        }
    }
    return out;
}

Keys readEntryGroup(const QString& path) {
    Keys keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // The entry group comes first; later groups are actions.
            if (inEntry) break;
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || equals <= 0) continue;
        keys.emplace(line.left(equals).trimmed(), unescaped(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

QString localizedName(const Keys& keys) {
    const QString locale = QLocale().name();  // "de_DE", or "C"
    for (const QString& suffix : {locale, locale.section(u'_', 0, 0)}) {
        if (const auto found = keys.find(QStringLiteral("Name[") + suffix + u']'); found != keys.end())
            return found->second;
    }
    const auto name = keys.find(QStringLiteral("Name"));
    return name == keys.end() ? QString() : name->second;
}

}  // namespace

QStringList DesktopEntries::defaultFolders() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{dataHome + QStringLiteral("/applications")};
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

DesktopEntries::DesktopEntries(QStringList folders) : m_folders(std::move(folders)) {
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher, [this] { m_isStale = true; });
}

std::optional<DesktopEntries::Entry> DesktopEntries::find(const std::string& id) {
    scanIfStale();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
    return found == m_entries.end() ? std::nullopt : std::optional(*found);
}

std::optional<DesktopEntries::Entry> DesktopEntries::findByStartupWMClass(const std::string& wmClass) {
    scanIfStale();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return !wmClass.empty() && e.startupWMClass == wmClass; });
    return found == m_entries.end() ? std::nullopt : std::optional(*found);
}

const std::vector<DesktopEntries::Entry>& DesktopEntries::entries() {
    scanIfStale();
    return m_entries;
}

void DesktopEntries::scanIfStale() {
    if (!m_isStale) return;
    m_isStale = false;
    m_entries.clear();
    if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
    QSet<QString> seen;
    for (const QString& folder : m_folders) {
        const QDir root(folder);
        if (!root.exists()) continue;
        QStringList paths;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) paths << it.next();
        paths.sort();
        QStringList watched{folder};
        for (const QString& path : paths) watched << QFileInfo(path).absolutePath();
        watched.removeDuplicates();
        m_watcher.addPaths(watched);
        for (const QString& path : paths) {
            QString id = root.relativeFilePath(path);
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            if (seen.contains(id)) continue;
            seen.insert(id);
            const Keys keys = readEntryGroup(path);
            const auto value = [&](const char* key) {
                const auto found = keys.find(QString::fromLatin1(key));
                return found == keys.end() ? QString() : found->second;
            };
            if (value("Hidden") == u"true" || value("Type") != u"Application") continue;
            m_entries.push_back({id.toStdString(), localizedName(keys).toStdString(),
                                 value("StartupWMClass").toStdString(), value("Icon").toStdString(),
                                 value("NoDisplay") == u"true"});
        }
    }
}

}  // namespace vanto
