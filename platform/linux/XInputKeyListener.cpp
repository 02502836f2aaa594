#include "platform/linux/XInputKeyListener.h"

// Qt before Xlib, whose macros (Bool, Status) clash with Qt's names.
#include <QString>
#include <QtGlobal>

#include "core/paste/PasteQueueKeys.h"
#include "core/settings/ModifierFlags.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/KeyCodeTable.h"
#include "platform/linux/X11ModifierMasks.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vanto {

namespace {

// The modifier mapping's rows that count, with their flags; Lock, NumLock and the rest never count.
struct ModifierRow {
    int row;
    std::uint64_t flag;
};
constexpr ModifierRow modifierRows[] = {{ShiftMapIndex, ModifierFlags::shift},
                                        {ControlMapIndex, ModifierFlags::command},
                                        {Mod1MapIndex, ModifierFlags::option},
                                        {Mod4MapIndex, ModifierFlags::control}};

// The grabs of Escape without modifiers, one for each state of CapsLock and NumLock.
std::set<std::uint16_t> escapeVariants(std::uint16_t numLock) {
    return X11ModifierMasks::grabVariants(0, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock));
}

}  // namespace

XInputKeyListener::XInputKeyListener() = default;

XInputKeyListener::~XInputKeyListener() {
    stop();
}

bool XInputKeyListener::start(std::function<void(const Press&)> pressed) {
    stop();
    // Under Wayland the root window sees only the keys of XWayland's windows.
    if (DesktopSession::isWayland() || !open()) return false;
    readModifiers();
    m_pressed = std::move(pressed);
    m_connection->select({XI_RawKeyPress, XI_RawKeyRelease});
    m_escapeGrabbed = grabEscape();
    XSync(display(), False);
    drain();
    return true;
}

void XInputKeyListener::stop() {
    if (!m_pressed) return;
    m_pressed = {};
    if (m_escapeGrabbed) ungrabEscape();
    m_escapeGrabbed = false;
    m_connection->select({});
    XSync(display(), False);
    // What came meanwhile belongs to the listening that ended.
    drain();
}

bool XInputKeyListener::open() {
    if (m_connection) return true;
    m_connection = XInputConnection::open([this] { drain(); });
    if (!m_connection) return false;
    int count = 0;
    if (XIDeviceInfo* devices = XIQueryDevice(display(), XIAllDevices, &count)) {
        for (int i = 0; i < count; ++i) {
            if (devices[i].use == XISlaveKeyboard && std::strstr(devices[i].name, "XTEST"))
                m_virtualKeyboards.insert(devices[i].deviceid);
        }
        XIFreeDeviceInfo(devices);
    }
    return true;
}

bool XInputKeyListener::grabEscape() {
    const auto escape = KeyCodeTable::x11KeyCode(PasteQueueKeys::escapeKeyCode);
    if (!escape) return false;
    xcb_connection_t* connection = XGetXCBConnection(display());
    const xcb_window_t root = DefaultRootWindow(display());
    bool grabbed = true;
    m_numLockMask = X11ModifierMasks::read(connection).numLock;
    for (const std::uint16_t variant : escapeVariants(m_numLockMask)) {
        xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_grab_key_checked(connection, 0, root, variant, *escape, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            // Another client holds it (BadAccess): Escape is only heard.
            grabbed = false;
            std::free(error);
        }
    }
    if (!grabbed) ungrabEscape();
    return grabbed;
}

void XInputKeyListener::ungrabEscape() {
    const auto escape = KeyCodeTable::x11KeyCode(PasteQueueKeys::escapeKeyCode);
    if (!escape) return;
    xcb_connection_t* connection = XGetXCBConnection(display());
    // Only our own grabs go: the server ignores an ungrab of another client's.
    for (const std::uint16_t variant : escapeVariants(m_numLockMask))
        xcb_ungrab_key(connection, *escape, DefaultRootWindow(display()), variant);
}

void XInputKeyListener::readModifiers() {
    m_modifierOfKey.fill(0);
    m_heldModifierKeys.clear();
    if (XModifierKeymap* map = XGetModifierMapping(display())) {
        for (const ModifierRow& row : modifierRows) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode code = map->modifiermap[row.row * map->max_keypermod + i];
                if (code != 0) m_modifierOfKey[code] = row.flag;
            }
        }
        XFreeModifiermap(map);
    }
    // Modifiers held down already when listening starts.
    char keys[32] = {};
    XQueryKeymap(display(), keys);
    for (int code = 0; code < 256; ++code)
        if (m_modifierOfKey[code] && (keys[code / 8] & (1 << (code % 8)))) m_heldModifierKeys.insert(code);
}

void XInputKeyListener::drain() {
    if (!m_connection) return;
    // The grab's own key events are the raw events' twins.
    m_connection->read([this](const XInputConnection::RawEvent& event) {
        if (event.type == XI_RawKeyPress || event.type == XI_RawKeyRelease)
            handle(event.type, event.sourceDevice, event.detail);
    });
}

void XInputKeyListener::handle(int type, int sourceDevice, int keyCode) {
    if (keyCode < 0 || keyCode > 255) return;
    if (m_modifierOfKey[keyCode]) {
        if (type == XI_RawKeyPress) {
            m_heldModifierKeys.insert(keyCode);
        } else {
            m_heldModifierKeys.erase(keyCode);
        }
        return;
    }
    if (type != XI_RawKeyPress || !m_pressed) return;
    const auto stored = KeyCodeTable::keyCode(static_cast<std::uint8_t>(keyCode));
    if (!stored) return;
    std::uint64_t modifiers = 0;
    for (const int held : m_heldModifierKeys) modifiers |= m_modifierOfKey[held];
    // The callback may stop the listening.
    const auto pressed = m_pressed;
    pressed({*stored, modifiers, m_virtualKeyboards.contains(sourceDevice)});
}

}  // namespace vanto
