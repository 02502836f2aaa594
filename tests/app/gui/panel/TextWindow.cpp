// A small text window, accessible when QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set: a line of text with the caret at its
// end, or with the argument "editor" an empty editor of several lines, or with "editor-end" an editor whose caret
// stands at the end of its text, on an empty last line. Prints "ready" once it has the keyboard focus, then answers
// one command per line on standard input:
//   caret   the caret's rectangle on the screen, "x y width height" in device pixels
//   field   the text field's rectangle on the screen, the same way
//   focus   "1" while its window has the keyboard focus, else "0"
//   window  its window's X id

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

void answer(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

// "x y width height" of a rectangle of the widget, on the screen in device pixels.
QString onScreen(const QWidget& widget, const QRect& local) {
    const QPoint global = widget.mapToGlobal(local.topLeft());
    const qreal scale = widget.devicePixelRatioF();
    return QString("%1 %2 %3 %4")
        .arg(global.x() * scale)
        .arg(global.y() * scale)
        .arg(local.width() * scale)
        .arg(local.height() * scale);
}

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("org.example.TextWindow");
    QApplication application(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QLineEdit line;
    QPlainTextEdit editor;
    QWidget& field = kind.startsWith("editor") ? static_cast<QWidget&>(editor) : line;
    const auto text = [&] { return &field == &line ? line.text() : editor.toPlainText(); };
    if (kind == "editor-end") editor.setPlainText("Hello caret\n");
    if (kind.isEmpty()) line.setText("Hello caret");
    field.setWindowTitle("Text window");
    field.resize(500, &field == &line ? line.sizeHint().height() : 300);
    field.move(200, 300);
    field.show();
    field.activateWindow();

    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!field.hasFocus()) return;
        ready.stop();
        line.setCursorPosition(int(line.text().size()));
        editor.moveCursor(QTextCursor::End);
        answer("ready");
    });
    ready.start(10);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, std::size_t(count));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (command == "caret") {
                answer(onScreen(field, field.inputMethodQuery(Qt::ImCursorRectangle).toRect()));
            } else if (command == "field") {
                answer(onScreen(field, field.rect()));
            } else if (command == "focus") {
                answer(field.isActiveWindow() && field.hasFocus() ? "1" : "0");
            } else if (command == "text") {
                answer(text());
            } else if (command == "window") {
                answer(QString::number(field.windowHandle()->winId()));
            }
        }
    });
    return application.exec();
}
