#include "platform/linux/X11HotKeyCenter.h"

#include "core/settings/ModifierFlags.h"
#include "core/support/Log.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/KeyCodeTable.h"
#include "platform/linux/X11ModifierMasks.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <set>
#include <vector>

namespace vanto {

namespace {

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::vector<xcb_window_t> rootWindows(xcb_connection_t* connection) {
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        roots.push_back(it.data->root);
    return roots;
}

void ungrab(xcb_connection_t* connection, std::uint8_t keyCode, const std::set<std::uint16_t>& modifierSets) {
    for (xcb_window_t root : rootWindows(connection))
        for (std::uint16_t modifiers : modifierSets) xcb_ungrab_key(connection, keyCode, root, modifiers);
    xcb_flush(connection);
}

}  // namespace

X11HotKeyCenter::X11HotKeyCenter() = default;

X11HotKeyCenter::~X11HotKeyCenter() {
    unregister();
}

bool X11HotKeyCenter::registerHotKey(const HotKey& hotKey, Action action) {
    unregister();
    m_action = std::move(action);

    if (DesktopSession::isWayland()) {
        Log::error(Log::Category::app) << "Hot key registration failed: Wayland session";
        return false;
    }
    xcb_connection_t* connection = qtConnection();
    if (!connection) {
        Log::error(Log::Category::app) << "Hot key registration failed: no X11 connection";
        return false;
    }
    const auto keyCode = KeyCodeTable::x11KeyCode(hotKey.keyCode);
    if (!keyCode) {
        Log::error(Log::Category::app) << "Hot key registration failed: no key for code "
                                       << static_cast<long long>(hotKey.keyCode);
        return false;
    }
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }

    const X11ModifierMasks masks = X11ModifierMasks::read(connection);
    std::uint16_t modifiers = 0;
    if (hotKey.modifiers & ModifierFlags::shift) modifiers |= XCB_MOD_MASK_SHIFT;
    if (hotKey.modifiers & ModifierFlags::command) modifiers |= XCB_MOD_MASK_CONTROL;
    if (hotKey.modifiers & ModifierFlags::option) modifiers |= masks.alt;
    if (hotKey.modifiers & ModifierFlags::control) modifiers |= masks.super;
    const auto ignored = static_cast<std::uint16_t>((masks.numLock | XCB_MOD_MASK_LOCK) & ~modifiers);
    const std::set<std::uint16_t> modifierSets = X11ModifierMasks::grabVariants(modifiers, ignored);

    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_window_t root : rootWindows(connection))
        for (std::uint16_t variant : modifierSets)
            cookies.push_back(
                xcb_grab_key_checked(connection, 0, root, variant, *keyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    int errorCode = 0;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            errorCode = error->error_code;  // BadAccess: another client holds the combination
            std::free(error);
        }
    }
    if (errorCode != 0) {
        ungrab(connection, *keyCode, modifierSets);
        Log::error(Log::Category::app) << "Hot key registration failed: " << errorCode;
        return false;
    }
    m_grab = Grab{*keyCode, modifiers, ignored};
    return true;
}

HotKeyCenter::Route X11HotKeyCenter::route() {
    return DesktopSession::isWayland() ? Route::none : Route::grab;
}

QString X11HotKeyCenter::customShortcutSettings() {
    return DesktopSession::customShortcutSettings();
}

void X11HotKeyCenter::unregister() {
    m_isDown = false;
    m_releaseTime.reset();
    if (!m_grab) return;
    if (xcb_connection_t* connection = qtConnection())
        ungrab(connection, m_grab->keyCode,
               X11ModifierMasks::grabVariants(m_grab->modifiers, m_grab->ignoredModifiers));
    m_grab.reset();
}

bool X11HotKeyCenter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_grab || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->detail != m_grab->keyCode) return false;

    if (type == XCB_KEY_RELEASE) {
        const bool wasOurs = m_isDown;
        m_isDown = false;
        if (wasOurs) m_releaseTime = key->time;
        return wasOurs;
    }
    const auto modifiers = static_cast<std::uint16_t>(key->state & 0xFF & ~m_grab->ignoredModifiers);
    if (modifiers != m_grab->modifiers) return false;
    const bool repeats = m_isDown || m_releaseTime == key->time;
    m_isDown = true;
    m_releaseTime.reset();
    if (!repeats) {
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                if (m_action) m_action({});
            },
            Qt::QueuedConnection);
    }
    return true;
}

}  // namespace vanto
