// The window a paste is timed into: a line of text that prints, at each change of its text, the monotonic time of
// the change in nanoseconds and the text ("<ns> <text>"), so that the arrival is timed where it happens, not when
// someone asks. Prints "ready" once it has the keyboard focus.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("org.example.ArrivalWindow");
    QApplication application(argc, argv);
    QLineEdit field;
    field.setWindowTitle("Arrival window");
    field.resize(500, field.sizeHint().height());
    field.show();
    field.activateWindow();
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString& text) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld %s\n", static_cast<long long>(std::chrono::nanoseconds(now).count()),
                    text.toUtf8().constData());
        std::fflush(stdout);
    });

    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!field.hasFocus()) return;
        ready.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    ready.start(10);

    return application.exec();
}
