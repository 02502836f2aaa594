#include "platform/linux/X11ModifierMasks.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>

namespace vanto {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

X11ModifierMasks X11ModifierMasks::read(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto modifierCookie = xcb_get_modifier_mapping(connection);
    const auto keyboardCookie =
        xcb_get_keyboard_mapping(connection, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1);
    ReplyPtr<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, modifierCookie, nullptr), &std::free);
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(connection, keyboardCookie, nullptr), &std::free);

    X11ModifierMasks found;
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

std::set<std::uint16_t> X11ModifierMasks::grabVariants(std::uint16_t modifiers, std::uint16_t ignored) {
    std::set<std::uint16_t> all;
    for (std::uint16_t extra : {0, 1, 2, 3}) {
        std::uint16_t variant = modifiers;
        if (extra & 1) variant |= ignored & XCB_MOD_MASK_LOCK;
        if (extra & 2) variant |= ignored & ~XCB_MOD_MASK_LOCK;
        all.insert(variant);
    }
    return all;
}

}  // namespace vanto
