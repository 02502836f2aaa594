#pragma once

#include <QApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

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

// Clicks at a point of a widget with the real pointer.
inline bool click(QWidget& widget, QPoint point) {
    const QPoint global = widget.mapToGlobal(point);
    return xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

}  // namespace vanto::testing
