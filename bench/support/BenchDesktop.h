#pragma once

#include "tests/app/gui/panel/PanelSession.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <functional>

// The desktop that the display benchmarks run on: a window manager and the accessibility bus.
namespace vanto::bench {

// Handles events until the condition holds; false after the deadline.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline bool hasWindowManager() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    xcb_get_property_reply_t* property =
        atom ? xcb_get_property_reply(
                   connection, xcb_get_property(connection, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr)
             : nullptr;
    const bool found = property && xcb_get_property_value_length(property) == 4;
    std::free(property);
    std::free(atom);
    xcb_disconnect(connection);
    return found;
}

// Ready once the window manager manages windows (a window mapped before that gets no focus) and the bus runs.
struct Desktop {
    Desktop() {
        for (QProcess* process : {&windowManager, &accessibilityBus}) {
            process->setStandardOutputFile(QProcess::nullDevice());
            process->setStandardErrorFile(QProcess::nullDevice());
        }
        windowManager.start("openbox", {});
        accessibilityBus.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
        isReady = waitFor(hasWindowManager) && waitFor(testing::accessibilityBusRuns);
    }
    ~Desktop() {
        for (QProcess* process : {&accessibilityBus, &windowManager}) {
            process->terminate();
            process->waitForFinished();
        }
    }

    QProcess windowManager;
    QProcess accessibilityBus;
    bool isReady = false;
};

}  // namespace vanto::bench
