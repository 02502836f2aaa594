// A small text window, accessible when QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set: a line of text with the caret at its
// end. Prints "ready" once it has the keyboard focus, then answers one command per line on standard input:
//   caret   the caret's rectangle on the screen, "x y width height" in device pixels
//   focus   "1" while its window has the keyboard focus, else "0"
//   window  its window's X id

#include <QApplication>
#include <QLineEdit>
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

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("org.example.TextWindow");
    QApplication application(argc, argv);
    QLineEdit field;
    field.setWindowTitle("Text window");
    field.setText("Hello caret");
    field.resize(500, field.sizeHint().height());
    field.move(200, 300);
    field.show();
    field.activateWindow();

    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!field.hasFocus()) return;
        ready.stop();
        field.setCursorPosition(int(field.text().size()));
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
                const QRect local = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
                const QPoint global = field.mapToGlobal(local.topLeft());
                const qreal scale = field.devicePixelRatioF();
                answer(QString("%1 %2 %3 %4")
                           .arg(global.x() * scale)
                           .arg(global.y() * scale)
                           .arg(local.width() * scale)
                           .arg(local.height() * scale));
            } else if (command == "focus") {
                answer(field.isActiveWindow() && field.hasFocus() ? "1" : "0");
            } else if (command == "text") {
                answer(field.text());
            } else if (command == "window") {
                answer(QString::number(field.windowHandle()->winId()));
            }
        }
    });
    return application.exec();
}
