#include "platform/linux/XkbKeyboardLayout.h"

#include "platform/linux/KeyCodeTable.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace vanto {

// The keymap and active group of one moment, with a state of its own that holds no modifier but the one asked for.
class XkbKeyboardLayout::Snapshot {
public:
    Snapshot(xkb_keymap* keymap, xkb_layout_index_t group)
        : m_keymap(keymap, &xkb_keymap_unref), m_state(xkb_state_new(keymap), &xkb_state_unref), m_group(group) {
        const xkb_mod_index_t control = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
        m_controlMask = control == XKB_MOD_INVALID ? 0 : (1u << control);
    }

    // The text of the key, empty when it has none (no key at that position, a dead key, a function key).
    std::string translate(std::uint32_t keyCode, bool withCommand) const {
        const auto x11KeyCode = KeyCodeTable::x11KeyCode(keyCode);
        if (!x11KeyCode || !m_state) return {};
        xkb_state_update_mask(m_state.get(), withCommand ? m_controlMask : 0, 0, 0, 0, 0, m_group);
        const xkb_keysym_t symbol = xkb_state_key_get_one_sym(m_state.get(), *x11KeyCode);
        // From the keysym rather than the state, so that Ctrl does not turn letters into control characters.
        char text[8] = {};
        if (symbol == XKB_KEY_NoSymbol || xkb_keysym_to_utf8(symbol, text, sizeof text) <= 0) return {};
        return text;
    }

private:
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> m_keymap;
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> m_state;
    xkb_layout_index_t m_group;
    xkb_mod_mask_t m_controlMask = 0;
};

XkbKeyboardLayout::XkbKeyboardLayout() {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) return;
    if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    m_deviceId = xkb_x11_get_core_keyboard_device_id(m_connection);
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

XkbKeyboardLayout::~XkbKeyboardLayout() {
    if (m_context) xkb_context_unref(m_context);
    xcb_disconnect(m_connection);
}

std::optional<XkbKeyboardLayout::Snapshot> XkbKeyboardLayout::currentLayout() const {
    if (!m_context || m_deviceId < 0) return std::nullopt;
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(m_context, m_connection, m_deviceId, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return std::nullopt;
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> deviceState(
        xkb_x11_state_new_from_device(keymap, m_connection, m_deviceId), &xkb_state_unref);
    const xkb_layout_index_t group =
        deviceState ? xkb_state_serialize_layout(deviceState.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    return std::optional<Snapshot>(std::in_place, keymap, group);
}

std::string XkbKeyboardLayout::character(std::uint32_t keyCode, bool withCommand) {
    const auto layout = currentLayout();
    std::string text = layout ? layout->translate(keyCode, withCommand) : std::string();
    return text.empty() ? fallbackName(keyCode) : text;
}

std::uint32_t XkbKeyboardLayout::keyCode(std::string_view character, std::uint32_t fallback, bool withCommand) {
    const auto layout = currentLayout();
    if (!layout) return fallback;
    return firstKeyCode(character, fallback, [&](std::uint32_t code) { return layout->translate(code, withCommand); });
}

}  // namespace vanto
