/*
 * Decides whether keys can be sent by asking the X server that Qt is connected to, anew on each
 * isGranted call. The remaining methods just write to the log, with request passing repeated calls
 * on to openSettings.
 */
#include "platform/linux/LinuxAccessibilityPermission.h"

#include "core/support/Log.h"
#include "platform/linux/DesktopSession.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vanto {

namespace {

// Waits for the server's answer. A failed request gives a null reply, which counts as no
// extension; xcb allocates replies with malloc, hence std::free.
bool hasXTest(xcb_connection_t* connection) {
    constexpr const char* name = "XTEST";
    const auto cookie = xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && reply->present;
}

}  // namespace

bool LinuxAccessibilityPermission::isGranted() const {
    if (DesktopSession::isWayland()) return false;
    // Null before the application object exists and when Qt runs on a platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && hasXTest(x11->connection());
}

void LinuxAccessibilityPermission::request() {
    if (m_hasPrompted) {
        openSettings();
        return;
    }
    m_hasPrompted = true;
    Log::info(Log::Category::app) << "Accessibility prompt requested: nothing to ask on this system";
}

void LinuxAccessibilityPermission::openSettings() {
    Log::info(Log::Category::app) << "Accessibility settings requested: no such settings on this system";
}

void LinuxAccessibilityPermission::resetGrant() {
    Log::info(Log::Category::app) << "Accessibility reset requested: nothing to reset on this system";
}

}  // namespace vanto
