/*
 * Checks how a hotkey is stored as text and shown to the user. The text form is the decimal key
 * code, a colon and the decimal modifier bits, and bits outside ModifierFlags::mask are dropped on
 * construction as well as on parsing. For display, the command flag reads as Ctrl and the control
 * flag as Super, in a fixed order whatever order the input had.
 */
#include "core/settings/HotKey.h"
#include "core/settings/KeyNames.h"
#include "core/settings/ModifierFlags.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(HotKey, DefaultIsSuperShiftVAndRoundTripsThroughItsTextForm) {
    const HotKey key = HotKey::defaultKey();
    EXPECT_EQ(key.keyCode, 9u);
    EXPECT_EQ(key.modifiers, ModifierFlags::shift | ModifierFlags::control);
    // 393216 is 0x60000, the shift bit 0x20000 plus the control bit 0x40000.
    EXPECT_EQ(key.rawValue(), "9:393216");
    EXPECT_EQ(HotKey::fromRawValue(key.rawValue()), key);
}

TEST(HotKey, ParsesTheTextFormLeniently) {
    struct Case {
        const char* text;
        std::optional<HotKey> expected;
    };
    const HotKey commandShiftV(9, 0x120000);
    // Pieces that aren't unsigned decimal numbers are passed over, and exactly two numbers must
    // remain: "x:9:1179648" works, "9:1:2" has one too many and "+:9" one too few. The key code
    // must fit 32 bits and the modifiers 64, so 4294967295 is accepted and 4294967296 is not.
    const Case cases[] = {
        {"9:1179648", commandShiftV},
        {"9:1179649", commandShiftV},  // bits outside the four modifiers are dropped
        {"9::1179648", commandShiftV},
        {"x:9:1179648", commandShiftV},
        {":9:1179648:", commandShiftV},
        {"+9:+1179648", commandShiftV},
        {"009:1179648", commandShiftV},
        {"4294967295:0", HotKey(4294967295u, 0)},
        {"9:18446744073709551615", HotKey(9, ModifierFlags::mask)},
        {"9", std::nullopt},
        {"", std::nullopt},
        {"9:1:2", std::nullopt},
        {"-9:1179648", std::nullopt},
        {"4294967296:0", std::nullopt},
        {"9:18446744073709551616", std::nullopt},
        {"9 :1179648", std::nullopt},
        {"+:9", std::nullopt},
        {"0x9:1179648", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(HotKey::fromRawValue(c.text), c.expected) << c.text;
}

TEST(HotKey, DropsCapsLockAndFunctionFlags) {
    const std::uint64_t capsLock = 1u << 16, function = 1u << 23;
    const HotKey noisy(9, ModifierFlags::command | capsLock | function);
    EXPECT_EQ(noisy, HotKey(9, ModifierFlags::command));
    EXPECT_EQ(noisy.rawValue(), "9:1048576");
}

TEST(HotKey, ShowsLinuxKeyNamesInCtrlAltShiftSuperOrder) {
    EXPECT_EQ(ModifierFlags::symbolString(ModifierFlags::mask), "Ctrl+Alt+Shift+Super");
    EXPECT_EQ(ModifierFlags::symbolString(ModifierFlags::command), "Ctrl");
    EXPECT_EQ(ModifierFlags::symbolString(0), "");
    EXPECT_EQ(HotKey::defaultKey().displayString("v"), "Shift+Super+V");
    EXPECT_EQ(HotKey(12, 0).displayString("ä"), "Ä");
    // Upper-casing can lengthen the key text, since "ß" becomes "SS", so it can't be done
    // character by character in place.
    EXPECT_EQ(HotKey(12, ModifierFlags::option).displayString("ß"), "Alt+SS");
}

TEST(KeyNames, TurnsGlyphCombinationsIntoLinuxNames) {
    // Modifiers are reordered, so "⇧⌘V" gives Ctrl before Shift. Keys with no Linux name here,
    // such as the arrow and the comma, pass through unchanged, and modifiers alone leave no
    // trailing plus.
    const std::pair<const char*, const char*> cases[] = {
        {"⇧⌘V", "Ctrl+Shift+V"},
        {"⌘C", "Ctrl+C"},
        {"⌃⌥⇧⌘K", "Ctrl+Alt+Shift+Super+K"},
        {"⌃↩", "Super+Enter"},
        {"⌤", "Enter"},
        {"⎋", "Esc"},
        {"⌫", "Backspace"},
        {"⌥⌦", "Alt+Delete"},
        {"⇥", "Tab"},
        {"⌘↑", "Ctrl+↑"},
        {"⌘,", "Ctrl+,"},
        {"⇧⌘", "Ctrl+Shift"},
        {"", ""},
    };
    for (const auto& [glyphs, shown] : cases) EXPECT_EQ(KeyNames::fromGlyphs(glyphs), shown) << glyphs;
}
