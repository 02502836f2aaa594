#pragma once

#include <QGuiApplication>

#include <cstdlib>

namespace vanto::fuzzing {

// Makes the process's GUI application, without a display, for the targets whose code needs one (Qt's rich-text
// importer, the image format plugins). It lives as long as the process.
inline void makeOffscreenApplication(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
}

}  // namespace vanto::fuzzing
