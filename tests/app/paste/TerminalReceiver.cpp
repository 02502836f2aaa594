// A terminal-like window: it pastes only on Ctrl+Shift+V (Ctrl+V is a control character in a terminal) and
// reports on standard output each paste ("pasted <text>") and each Ctrl+V ("control-v"). Its window class names a
// terminal. Prints "ready" once it has the keyboard focus.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

class Terminal : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                                      Qt::AltModifier | Qt::MetaModifier);
        if (event->key() != Qt::Key_V) return;
        if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            const QString text = QGuiApplication::clipboard()->text();
            insertPlainText(text);
            std::printf("pasted %s\n", text.toUtf8().constData());
        } else if (modifiers == Qt::ControlModifier) {
            std::printf("control-v\n");
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The window's class names the application.
    QCoreApplication::setApplicationName("org.gnome.Terminal");
    QApplication application(argc, argv);
    Terminal window;
    window.setWindowTitle("Terminal receiver");
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!window.hasFocus()) return;
        ready.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    ready.start(10);
    return application.exec();
}
