#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

// The Qt application of the test binary, on the xcb platform of the test display.
inline QGuiApplication& x11Application() {
    static int argc = 1;
    static char name[] = "test_platform_hotkey";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Runs xdotool with the arguments; true when it succeeded.
inline bool xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}
