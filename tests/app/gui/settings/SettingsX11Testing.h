#pragma once

#include <QApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>

namespace vanto::testing {

// The application of the settings tests on the test display, made once.
inline void x11Application() {
    static int argc = 1;
    static char name[] = "test_app_settings_x11";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own clean-ups would run after what they clean up is gone.
    static QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application);
}

inline bool xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

inline QString xdotoolOutput(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(3000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).simplified();
}

// The window that has the keyboard focus, as another client sees it.
inline WId focusedWindow() {
    return xdotoolOutput({"getwindowfocus"}).toULongLong();
}

// The focused and the active window, each with its name and process: for the message of a failed wait.
inline std::string focusReport() {
    return QStringLiteral("focus: %1; active: %2")
        .arg(xdotoolOutput({"getwindowfocus", "getwindowname", "getwindowpid"}),
             xdotoolOutput({"getactivewindow", "getwindowname", "getwindowpid"}))
        .toStdString();
}

// Clicks at a point of a widget with the real pointer.
inline bool click(QWidget& widget, QPoint point) {
    const QPoint global = widget.mapToGlobal(point);
    return xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

}  // namespace vanto::testing
