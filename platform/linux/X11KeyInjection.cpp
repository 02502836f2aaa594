#include "platform/linux/X11KeyInjection.h"

#include "core/settings/ModifierFlags.h"
#include "platform/linux/KeyCodeTable.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vanto {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

struct Modifier {
    std::uint64_t flag;
    // The stored key code of its left key.
    std::uint32_t keyCode;
    // Its row in the server's modifier mapping.
    int mappingRow;
};

// In the order they are pressed. Rows: 0 Shift, 1 Lock, 2 Control, 3 Mod1 (Alt), 6 Mod4 (Super); Lock, NumLock
// (Mod2) and the others never count.
constexpr std::array<Modifier, 4> modifiers = {{{ModifierFlags::command, 55, 2},
                                                {ModifierFlags::option, 58, 3},
                                                {ModifierFlags::shift, 56, 0},
                                                {ModifierFlags::control, 59, 6}}};

}  // namespace

X11KeyInjection::X11KeyInjection(Clock& clock) : m_clock(clock) {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return;
    m_connection = XGetXCBConnection(m_display);
    m_root = DefaultRootWindow(m_display);
    int event = 0, error = 0, major = 0, minor = 0;
    m_hasXTest = XTestQueryExtension(m_display, &event, &error, &major, &minor);
}

X11KeyInjection::~X11KeyInjection() {
    if (m_display) XCloseDisplay(m_display);
}

std::uint64_t X11KeyInjection::heldModifiers() {
    if (!m_connection) return 0;
    ReplyPtr<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr), &std::free);
    ReplyPtr<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr), &std::free);
    if (!mapping || !keymap) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perRow = mapping->keycodes_per_modifier;
    std::uint64_t held = 0;
    for (const Modifier& modifier : modifiers) {
        for (int i = 0; i < perRow; ++i) {
            const xcb_keycode_t code = codes[modifier.mappingRow * perRow + i];
            if (code != 0 && (keymap->keys[code / 8] & (1 << (code % 8)))) held |= modifier.flag;
        }
    }
    return held;
}

bool X11KeyInjection::isSecureInputEnabled() {
    if (!m_connection) return false;
    ReplyPtr<xcb_grab_keyboard_reply_t> grab(
        xcb_grab_keyboard_reply(m_connection,
                                xcb_grab_keyboard(m_connection, false, m_root, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr),
        &std::free);
    if (!grab) return false;
    if (grab->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
    return grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

bool X11KeyInjection::postKeystroke(std::uint32_t keyCode, std::uint64_t flags) {
    if (!m_display || !m_hasXTest) return false;
    const std::optional<std::uint8_t> key = KeyCodeTable::x11KeyCode(keyCode);
    if (!key) return false;
    std::vector<std::uint8_t> held;
    for (const Modifier& modifier : modifiers) {
        if (!(flags & modifier.flag)) continue;
        if (const auto code = KeyCodeTable::x11KeyCode(modifier.keyCode)) held.push_back(*code);
    }
    for (const std::uint8_t code : held) XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, *key, True, CurrentTime);
    XTestFakeKeyEvent(m_display, *key, False, CurrentTime);
    for (auto code = held.rbegin(); code != held.rend(); ++code) XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
    XSync(m_display, False);
    m_injections.push_back({keyCode, flags & ModifierFlags::mask, m_clock.uptime()});
    if (m_injections.size() > injectionLimit) m_injections.pop_front();
    return true;
}

std::optional<KeyInjection::Injection> X11KeyInjection::takeInjection(std::uint32_t keyCode, Seconds since) {
    std::erase_if(m_injections, [&](const Injection& injection) { return injection.sentAt < since; });
    const auto found = std::find_if(m_injections.begin(), m_injections.end(),
                                    [&](const Injection& injection) { return injection.keyCode == keyCode; });
    if (found == m_injections.end()) return std::nullopt;
    const Injection injection = *found;
    m_injections.erase(found);
    return injection;
}

}  // namespace vanto
