#include "platform/linux/DesktopEntries.h"

#include "core/text/Utf8.h"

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

std::optional<DesktopEntries::Entry> DesktopEntries::findByExecutable(const std::string& path) {
    scanIfStale();
    indexExecutables();
    const auto found = m_byExecutable.find(path);
    return found == m_byExecutable.end() ? std::nullopt : std::optional(m_entries[found->second]);
}

void DesktopEntries::indexExecutables() {
    if (m_hasExecutableIndex) return;
    m_hasExecutableIndex = true;
    m_byExecutable.clear();
    QStringList searchPath = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    if (searchPath.isEmpty())
        searchPath = {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
    // Each program is resolved once, however many entries name it.
    std::map<QString, QString> resolved;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const std::vector<std::string> arguments = execArguments(m_entries[index].exec);
        if (arguments.empty()) continue;
        const QString program = QString::fromStdString(arguments.front());
        auto known = resolved.find(program);
        if (known == resolved.end()) {
            QString file;
            if (program.contains(u'/')) {
                file = program;
            } else {
                for (const QString& folder : searchPath) {
                    const QFileInfo candidate(QDir(folder).filePath(program));
                    if (candidate.isFile() && candidate.isExecutable()) {
                        file = candidate.filePath();
                        break;
                    }
                }
            }
            known = resolved.emplace(program, file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath()).first;
        }
        if (!known->second.isEmpty()) m_byExecutable.emplace(known->second.toStdString(), index);
    }
}

std::vector<std::string> DesktopEntries::execArguments(std::string_view exec) {
    static constexpr std::string_view escapable = "\"`$\\";
    std::vector<std::string> arguments;
    std::string current;
    // An argument made only of field codes is left out; a quoted empty one stays.
    bool hasArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size() && escapable.find(exec[i + 1]) != std::string_view::npos)
                current += exec[++i];
            else
                current += c;
        } else if (c == ' ' || c == '\t') {
            if (hasArgument) arguments.push_back(current);
            current.clear();
            hasArgument = false;
        } else if (c == '"') {
            quoted = hasArgument = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            // A field code stands for what a launcher would pass; launched plainly, there is none.
            if (exec[++i] == '%') {
                current += '%';
                hasArgument = true;
            }
            // The code goes whole, even a character of several bytes, so no half character is left.
            while (!Utf8::isBoundary(exec, i + 1)) ++i;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (quoted) return {};
    if (hasArgument) arguments.push_back(current);
    return arguments;
}

std::optional<DesktopEntries::Entry> DesktopEntries::findByWindowClass(const std::string& instance,
                                                                       const std::string& className) {
    scanIfStale();
    const auto first = [&](const auto& matches) -> std::optional<Entry> {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), matches);
        return found == m_entries.end() ? std::nullopt : std::optional(*found);
    };
    for (const std::string* name : {&className, &instance}) {
        if (name->empty()) continue;
        if (auto entry = first([&](const Entry& e) { return e.startupWMClass == *name; })) return entry;
    }
    for (const std::string* name : {&instance, &className}) {
        if (name->empty()) continue;
        const QString wanted = QString::fromStdString(*name);
        if (auto entry = first(
                [&](const Entry& e) { return QString::fromStdString(e.id).compare(wanted, Qt::CaseInsensitive) == 0; }))
            return entry;
    }
    return std::nullopt;
}

const std::vector<DesktopEntries::Entry>& DesktopEntries::entries() {
    scanIfStale();
    return m_entries;
}

void DesktopEntries::scanIfStale() {
    if (!m_isStale) return;
    m_isStale = false;
    m_hasExecutableIndex = false;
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
                                 value("Exec").toStdString(), value("NoDisplay") == u"true",
                                 value("Categories").split(u';').contains(QStringLiteral("TerminalEmulator"))});
        }
    }
}

}  // namespace vanto
