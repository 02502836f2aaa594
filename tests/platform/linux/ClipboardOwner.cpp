// Owns the clipboard (or the PRIMARY selection) with several targets, as an application offering one copy in
// several forms does, until another client takes it over.
//   clipboard_owner [--primary] <target>=<file>...
// Prints "ready" once it owns the selection.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QClipboard::Mode mode = QClipboard::Clipboard;
    auto* content = new QMimeData;
    for (const QString& argument : application.arguments().mid(1)) {
        if (argument == QStringLiteral("--primary")) {
            mode = QClipboard::Selection;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        QFile file(argument.mid(equals + 1));
        if (equals <= 0 || !file.open(QIODevice::ReadOnly)) return 2;
        content->setData(argument.left(equals), file.readAll());
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(content, mode);
    QObject::connect(clipboard, &QClipboard::changed, &application, [&](QClipboard::Mode changed) {
        const bool owns = mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
        if (changed == mode && !owns) application.quit();
    });
    // A helper left behind by a failed test ends by itself.
    QTimer::singleShot(120'000, &application, &QCoreApplication::quit);
    std::puts("ready");
    std::fflush(stdout);
    return application.exec();
}
