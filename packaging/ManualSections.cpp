// Prints the manual page's sections that the program's --help does not hold, in help2man's include format, from
// the program's own tables: the panel's keys as its shortcut overlay lists them, the files and the keyring item by
// the names the program uses, and the bus interface from the service object's exported methods.
//   vanto_manual_sections <desktop entry template> <output file>
// The build runs it each time it links the program (cmake/Install.cmake).
#include "app/base/preferences/AppSettings.h"
#include "app/base/services/ApplicationAdaptor.h"
#include "app/base/services/ServiceProvider.h"
#include "app/base/store/DataFolder.h"
#include "app/gui/views/overlays/ShortcutOverlay.h"
#include "app/startup/AppDelegate.h"
#include "core/settings/HotKey.h"
#include "core/store/KeychainKey.h"
#include "platform/Defaults.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <map>

using namespace vanto;

namespace {

// Text as roff reads it: a backslash, a line's leading dot or quote and every non-ASCII character escaped; in
// `code`, hyphens as minus signs, as commands and names are typed.
QString roff(const QString& text, bool code = false) {
    QString out;
    for (const QChar c : text) {
        if (c == '\\')
            out += QStringLiteral("\\e");
        else if (c == '-' && code)
            out += QStringLiteral("\\-");
        else if (c.unicode() > 0x7F)
            out += QStringLiteral("\\[u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0') + ']';
        else
            out += c;
    }
    if (out.startsWith('.') || out.startsWith('\'')) out.prepend(QStringLiteral("\\&"));
    return out;
}

// Names and keys in bold, paths in italics; never hyphenated at a line's end.
QString bold(const QString& text) {
    return QStringLiteral("\\fB\\%") + roff(text, true) + QStringLiteral("\\fR");
}

QString italic(const QString& text) {
    return QStringLiteral("\\fI\\%") + roff(text, true) + QStringLiteral("\\fR");
}

// One entry of a tagged list.
QString entry(const QString& tag, const QString& text) {
    return QStringLiteral(".TP\n") + tag + '\n' + roff(text) + '\n';
}

QString keyBindings() {
    FakeDefaults defaults;
    const AppSettings settings(defaults);
    FakeKeyboardLayout layout;
    const HotKey& hotKey = settings.hotKey();
    QString out = QStringLiteral("[KEY BINDINGS]\n");
    out += bold(QString::fromStdString(hotKey.displayString(layout.character(hotKey.keyCode, false)))) + ' ' +
           roff(QStringLiteral("opens the history panel beside the text cursor, from any application (Settings › "
                               "Shortcuts changes it). In the panel, typing searches the history; these keys act on "
                               "it:")) +
           '\n';
    for (const ShortcutOverlay::Group& group : ShortcutOverlay::groups(settings)) {
        out += QStringLiteral(".SS ") + roff(group.title) + '\n';
        for (const ShortcutOverlay::Row& row : group.rows) out += entry(bold(row.keys), row.label);
    }
    return out;
}

QString files() {
    const QString data = QStringLiteral("$XDG_DATA_HOME/") + QString::fromUtf8(DataFolder::vanto.data());
    const QString config = QStringLiteral("$XDG_CONFIG_HOME/");
    const QString id = QString::fromUtf8(AppDelegate::applicationID);
    QString out = QStringLiteral("[FILES]\n");
    out += entry(italic(data + QStringLiteral("/History.sqlite")),
                 QStringLiteral("The saved history (by default in ~/.local/share/vanto), with its -wal and -shm "
                                "files: each item sealed with AES-GCM under the key kept in the keyring. Protected "
                                "items are never written to it."));
    out += entry(italic(config + QStringLiteral("vanto/") + QString::fromUtf8(Defaults::appDomain) + ".json"),
                 QStringLiteral("The settings (by default in ~/.config/vanto)."));
    out += entry(italic(config + QStringLiteral("autostart/") + id + ".desktop"),
                 QStringLiteral("Starts Vanto at login; present while \"Open Vanto at login\" is on."));
    out += entry(italic(QStringLiteral("$XDG_RUNTIME_DIR/vanto")) + roff(QStringLiteral(", else ")) +
                     italic(QStringLiteral("/tmp/vanto-UID")),
                 QStringLiteral("Files written for pasting, such as an image pasted as a file; each is deleted an "
                                "hour after it was written, and the folder at start and at quit."));
    return out;
}

QString keyring() {
    QString out = QStringLiteral("[KEYRING]\n");
    out += roff(QStringLiteral("The key of the saved history lives in the desktop's keyring (the Secret Service, "
                               "such as GNOME Keyring), in its default collection, as the item labelled \"")) +
           roff(QString::fromUtf8(KeychainKey::itemLabel.data(), qsizetype(KeychainKey::itemLabel.size()))) +
           roff(QStringLiteral("\" with the attributes ")) +
           bold(QStringLiteral("service=") + AppDelegate::applicationID) + roff(QStringLiteral(" and ")) +
           bold(QStringLiteral("account=") +
                QString::fromUtf8(KeychainKey::historyAccount.data(), qsizetype(KeychainKey::historyAccount.size()))) +
           roff(QStringLiteral(". It is never written to a file: without it the saved history cannot be read. "
                               "While the keyring is locked or missing, the history is kept in memory and saved once "
                               "the keyring opens.")) +
           '\n';
    return out;
}

// The bus type of a method's parameter or answer.
QString busType(int type) {
    switch (type) {
        case QMetaType::QString:
            return QStringLiteral("s");
        case QMetaType::Bool:
            return QStringLiteral("b");
        default:
            std::fprintf(stderr, "vanto_manual_sections: no bus type for %s\n", QMetaType(type).name());
            std::exit(1);
    }
}

// What each exported method does; a method missing here stops the build, so that the page never leaves one out.
const std::map<QString, QString>& methodTexts() {
    static const std::map<QString, QString> texts = {
        {"AddSelection",
         "Adds the selected text (the PRIMARY selection) to the history, also while capture is paused; answers an "
         "empty string once it is recorded, else the error shown to the user."},
        {"OpenPanel", "Opens the history panel."},
        {"PauseCapture",
         "Pauses capture for \"15m\", \"1h\" or until 8:00 \"tomorrow\"; answers the sentence shown to the user."},
        {"ResumeCapture", "Resumes capture; answers the sentence shown to the user."},
    };
    return texts;
}

QString busInterface(const QString& desktopTemplate) {
    QString out = QStringLiteral("[D-BUS INTERFACE]\n");
    out += roff(QStringLiteral("Vanto owns the name ")) + bold(AppDelegate::applicationID) +
           roff(QStringLiteral(" on the session bus; the options above call its object ")) +
           bold(ServiceProvider::objectPath) + roff(QStringLiteral(", interface ")) +
           bold(ServiceProvider::interfaceName) + roff(QStringLiteral(":")) + '\n';
    const QMetaObject& service = ServiceProvider::staticMetaObject;
    for (int i = service.methodOffset(); i < service.methodCount(); ++i) {
        const QMetaMethod method = service.method(i);
        if (!(method.attributes() & QMetaMethod::Scriptable)) continue;
        const QString name = QString::fromLatin1(method.name());
        const auto text = methodTexts().find(name);
        if (text == methodTexts().end()) {
            std::fprintf(stderr, "vanto_manual_sections: %s has no description\n", qPrintable(name));
            std::exit(1);
        }
        QStringList parameters;
        for (int p = 0; p < method.parameterCount(); ++p)
            parameters << busType(method.parameterType(p)) + ' ' + QString::fromLatin1(method.parameterNames()[p]);
        QString signature = bold(name) + '(' + roff(parameters.join(", ")) + ')';
        if (method.returnType() != QMetaType::Void)
            signature += QStringLiteral(" \\(-> ") + busType(method.returnType());
        out += entry(signature, text->second);
    }
    QStringList actions;
    QFile desktop(desktopTemplate);
    if (!desktop.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vanto_manual_sections: cannot read %s\n", qPrintable(desktopTemplate));
        std::exit(1);
    }
    QTextStream lines(&desktop);
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.startsWith(QLatin1String("Actions="))) actions = line.mid(8).split(';', Qt::SkipEmptyParts);
    }
    QStringList named;
    for (const QString& action : actions) named << bold(action);
    out += QStringLiteral(".PP\n") + roff(QStringLiteral("The same object serves ")) +
           bold(QString::fromLatin1(
               ApplicationAdaptor::staticMetaObject
                   .classInfo(ApplicationAdaptor::staticMetaObject.indexOfClassInfo("D-Bus Interface"))
                   .value())) +
           roff(QStringLiteral(": ")) + bold(QStringLiteral("Activate")) +
           roff(QStringLiteral(" brings Vanto forward, and ")) + bold(QStringLiteral("ActivateAction")) +
           roff(QStringLiteral(" runs one of the desktop entry's actions: ")) + named.join(QStringLiteral(", ")) +
           roff(QStringLiteral(".")) + '\n';
    return out;
}

QString seeAlso() {
    return QStringLiteral("[SEE ALSO]\n.BR secret\\-tool (1),\n.BR gdbus (1),\n.BR gnome\\-keyring\\-daemon (1)\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vanto_manual_sections <desktop entry template> <output file>\n");
        return 2;
    }
    const QString sections =
        keyBindings() + files() + keyring() + busInterface(QString::fromLocal8Bit(argv[1])) + seeAlso();
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(sections.toUtf8()) < 0) {
        std::fprintf(stderr, "vanto_manual_sections: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
