/*
 * Judges access by Qt's own X11 connection: allowed while it exists and reports no error, denied
 * otherwise, also before the application object exists.
 */
#include "platform/linux/LinuxClipboardAccess.h"

#include "core/support/Log.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

namespace vanto {

ClipboardAccess::State LinuxClipboardAccess::state() const {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && xcb_connection_has_error(x11->connection()) == 0 ? State::allowed : State::denied;
}

void LinuxClipboardAccess::openSettings() {
    Log::info(Log::Category::app) << "Clipboard access settings requested: no such settings on this system";
}

}  // namespace vanto
