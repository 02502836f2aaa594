#include "platform/linux/X11KeyboardFocus.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

namespace vanto {

void X11KeyboardFocus::give(QWindow& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.isVisible()) return;
    // When the window goes, the focus falls back to the root window, and the window manager hands it on.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

}  // namespace vanto
