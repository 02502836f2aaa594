#pragma once

#include <QApplication>

namespace vanto::testing {

// The test program's one Qt application, made by whichever test needs it first: a widget one, as the announcer posts
// on a window and the desktop preferences set the palette. Left alive at exit: a QApplication destroyed among the
// static objects crashes.
inline QApplication& platformApplication() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace vanto::testing
