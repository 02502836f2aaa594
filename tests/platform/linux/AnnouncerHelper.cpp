// A small application that speaks through the Linux announcer on command, so that a test in another process
// can listen on the accessibility bus (a listener in the same process would wait on its own replies).
// Commands on standard input, one a line, each answered on standard output:
//   listening 0|1    waits until the announcer's state is that  → "listening 0|1", or "timeout"
//   window <title>   shows and activates a window with the title → "shown", or "timeout"
//   post <text>      posts the text with no window given          → "posted"
#include "platform/linux/LinuxAnnouncer.h"
#include "platform/linux/TimerFdScheduler.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace vanto;

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void answer(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TimerFdScheduler scheduler;
    LinuxAnnouncer announcer(scheduler);
    QWidget window;

    // Ready once Qt's accessibility bridge is connected to the accessibility bus.
    if (!waitFor([] { return QAccessible::isActive(); })) {
        answer("no accessibility bridge");
        return 1;
    }
    answer("ready");

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            const std::string command = line.substr(0, line.find(' '));
            const QString argument =
                QString::fromStdString(line.size() > command.size() ? line.substr(command.size() + 1) : "");
            if (command == "listening") {
                const bool wanted = argument == "1";
                answer(waitFor([&] { return announcer.isListening() == wanted; }) ? line.c_str() : "timeout");
            } else if (command == "window") {
                window.setWindowTitle(argument);
                window.resize(200, 100);
                window.show();
                window.activateWindow();
                answer(waitFor([&] { return QApplication::activeWindow() == &window; }) ? "shown" : "timeout");
            } else if (command == "post") {
                announcer.post(argument);
                answer("posted");
            }
        }
    });
    return app.exec();
}
