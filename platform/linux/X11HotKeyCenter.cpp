#include "platform/linux/X11HotKeyCenter.h"

#include "core/settings/ModifierFlags.h"
#include "core/support/Log.h"
#include "platform/linux/KeyCodeTable.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace vanto {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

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

struct ModifierMasks {
    std::uint16_t alt = 0;
    std::uint16_t super = 0;
    std::uint16_t numLock = 0;
};

// Which of Mod1 to Mod5 carry Alt, Super and NumLock in the current modifier mapping; the usual Mod1, Mod4 and
// Mod2 where the mapping does not say.
ModifierMasks modifierMasks(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto modifierCookie = xcb_get_modifier_mapping(connection);
    const auto keyboardCookie =
        xcb_get_keyboard_mapping(connection, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1);
    ReplyPtr<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, modifierCookie, nullptr), &std::free);
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(connection, keyboardCookie, nullptr), &std::free);

    ModifierMasks found;
    if (modifiers && keyboard) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(keyboard.get());
        const int symbolCount = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
        const int perCode = keyboard->keysyms_per_keycode;
        const int perModifier = modifiers->keycodes_per_modifier;
        for (int modifier = 3; modifier < 8; ++modifier) {  // Mod1 to Mod5
            const auto bit = static_cast<std::uint16_t>(1u << modifier);
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code < setup->min_keycode) continue;
                for (int level = 0; level < perCode; ++level) {
                    const int index = (code - setup->min_keycode) * perCode + level;
                    if (index >= symbolCount) break;
                    switch (symbols[index]) {
                        case XKB_KEY_Alt_L:
                        case XKB_KEY_Alt_R:
                            found.alt |= bit;
                            break;
                        case XKB_KEY_Super_L:
                        case XKB_KEY_Super_R:
                            found.super |= bit;
                            break;
                        case XKB_KEY_Num_Lock:
                            found.numLock |= bit;
                            break;
                        default:
                            break;
                    }
                }
            }
        }
    }
    if (!found.alt) found.alt = XCB_MOD_MASK_1;
    if (!found.super) found.super = XCB_MOD_MASK_4;
    if (!found.numLock) found.numLock = XCB_MOD_MASK_2;
    return found;
}

// The grabs of one hot key: X11 matches modifiers exactly, so each NumLock and CapsLock state is a grab of its own.
std::set<std::uint16_t> variants(std::uint16_t modifiers, std::uint16_t ignored) {
    std::set<std::uint16_t> all;
    for (std::uint16_t extra : {0, 1, 2, 3}) {
        std::uint16_t variant = modifiers;
        if (extra & 1) variant |= ignored & XCB_MOD_MASK_LOCK;
        if (extra & 2) variant |= ignored & ~XCB_MOD_MASK_LOCK;
        all.insert(variant);
    }
    return all;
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

bool X11HotKeyCenter::registerHotKey(const HotKey& hotKey, std::function<void()> action) {
    unregister();
    m_action = std::move(action);

    // A root grab in a Wayland session would fire only over XWayland windows.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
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

    const ModifierMasks masks = modifierMasks(connection);
    std::uint16_t modifiers = 0;
    if (hotKey.modifiers & ModifierFlags::shift) modifiers |= XCB_MOD_MASK_SHIFT;
    if (hotKey.modifiers & ModifierFlags::command) modifiers |= XCB_MOD_MASK_CONTROL;
    if (hotKey.modifiers & ModifierFlags::option) modifiers |= masks.alt;
    if (hotKey.modifiers & ModifierFlags::control) modifiers |= masks.super;
    const auto ignored = static_cast<std::uint16_t>((masks.numLock | XCB_MOD_MASK_LOCK) & ~modifiers);
    const std::set<std::uint16_t> modifierSets = variants(modifiers, ignored);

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

void X11HotKeyCenter::unregister() {
    m_isDown = false;
    m_releaseTime.reset();
    if (!m_grab) return;
    if (xcb_connection_t* connection = qtConnection())
        ungrab(connection, m_grab->keyCode, variants(m_grab->modifiers, m_grab->ignoredModifiers));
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
                if (m_action) m_action();
            },
            Qt::QueuedConnection);
    }
    return true;
}

}  // namespace vanto
