#include "platform/linux/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vanto {

namespace {

// Whether the entry asks the session not to start it.
bool isSwitchedOff(const QByteArray& contents) {
    bool inMainGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

// The program as the entry's TryExec, a plain string value: with control characters refused (as for Exec), only
// the backslash needs its escape.
QString tryExecValue(const QString& program) {
    QString value = program;
    value.replace(u'\\', QStringLiteral("\\\\"));
    return value;
}

}  // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString program)
    : m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program)),
      m_path(defaultPath()) {}

QString XdgAutostartLoginItem::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/app.vanto.Vanto.desktop");
}

std::optional<QString> XdgAutostartLoginItem::execArgument(const QString& program) {
    // Quoted, with the characters the quoting reserves escaped; then "%" doubled (field codes) and every backslash
    // doubled again, since the entry's value is itself an escaped string.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt;
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    quoted.replace(u'%', QStringLiteral("%%"));
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return quoted;
}

LoginItem::Status XdgAutostartLoginItem::status() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return Status::notRegistered;
    return isSwitchedOff(file.readAll()) ? Status::notRegistered : Status::enabled;
}

std::optional<std::string> XdgAutostartLoginItem::registerItem() {
    const std::optional<QString> exec = execArgument(m_program);
    if (m_program.isEmpty() || !exec) return "the program's path cannot be written in a desktop entry";
    const QString folder = QFileInfo(m_path).path();
    if (!QDir().mkpath(folder)) return "cannot create " + folder.toStdString();

    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Vanto\n"
                              "Comment=Everything you copy, one shortcut away\n"
                              "TryExec=%1\n"
                              "Exec=%2\n"
                              "Icon=app.vanto.Vanto\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(tryExecValue(m_program), *exec);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    file.write(entry.toUtf8());
    if (!file.commit()) return file.errorString().toStdString();
    return std::nullopt;
}

std::optional<std::string> XdgAutostartLoginItem::unregisterItem() {
    QFile file(m_path);
    // A link at the entry's place is removed itself.
    if (!QFileInfo(m_path).exists() && !QFileInfo(m_path).isSymLink()) return std::nullopt;
    if (!file.remove()) return file.errorString().toStdString();
    return std::nullopt;
}

}  // namespace vanto
