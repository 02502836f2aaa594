#include "platform/linux/X11KeyboardFocus.h"

#include "platform/linux/DesktopSession.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QString>
#include <QWindow>

#include <cstdlib>
#include <cstring>

namespace vanto {

namespace {

xcb_connection_t* focusConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

}  // namespace

bool X11KeyboardFocus::comesThroughWindowManager() const {
    return DesktopSession::isWayland();
}

void X11KeyboardFocus::bringToken(QWindow& window, const QString& activationToken) {
    xcb_connection_t* connection = focusConnection();
    if (!connection) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = internedAtom(connection, "_NET_STARTUP_ID");
    // A window shown again must not bring a token it was given before: the desktop has used it up.
    if (activationToken.isEmpty()) {
        xcb_delete_property(connection, id, property);
    } else {
        const QByteArray token = activationToken.toUtf8();
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, internedAtom(connection, "UTF8_STRING"), 8,
                            static_cast<std::uint32_t>(token.size()), token.constData());
    }
    xcb_flush(connection);
}

void X11KeyboardFocus::give(QWindow& window) {
    xcb_connection_t* connection = focusConnection();
    if (!connection || !window.isVisible()) return;
    // When the window goes, the focus falls back to the root window, and the window manager hands it on.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

}  // namespace vanto
