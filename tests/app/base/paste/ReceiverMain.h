#pragma once

// The `main` of a window that receives pastes in a process of its own: the window shown and activated, "ready" on
// standard output once it has the keyboard focus.

#include <QApplication>
#include <QString>
#include <QTimer>

#include <cstdio>

namespace vanto::testing {

// `applicationName` becomes the window's class, which names the application.
template <typename Window>
int runReceiver(int argc, char** argv, const char* applicationName, const QString& title) {
    QCoreApplication::setApplicationName(applicationName);
    QApplication application(argc, argv);
    Window window;
    window.setWindowTitle(title);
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

}  // namespace vanto::testing
