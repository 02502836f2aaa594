/*
 * Tests the small value types behind the settings: Return chords, paste actions, paste modes and
 * popover sizes. A key press is reduced from raw modifier flags to one chord or none, and the
 * stored strings must convert back to the same values. Labels are checked separately from the
 * stored strings, since they use Linux key names and, for the plain action, depend on a setting.
 */
#include "core/settings/ModifierFlags.h"
#include "core/settings/PasteAction.h"
#include "core/settings/PasteMode.h"
#include "core/settings/PopoverSize.h"
#include "core/settings/ReturnShortcut.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(ReturnShortcut, ReadsTheChordOfAReturnPressFromItsFlags) {
    const std::uint64_t capsLock = 1u << 16, function = 1u << 23;
    using M = std::uint64_t;
    // Caps lock and function bits are ignored, so Return with only the function bit still counts
    // as the bare key. After that at most one modifier may remain: shift with command gives
    // nullopt rather than picking one of the two.
    const std::pair<M, std::optional<ReturnShortcut>> cases[] = {
        {0, ReturnShortcut::returnKey},
        {function, ReturnShortcut::returnKey},
        {ModifierFlags::shift | capsLock, ReturnShortcut::shift},
        {ModifierFlags::control, ReturnShortcut::control},
        {ModifierFlags::option, ReturnShortcut::option},
        {ModifierFlags::command, ReturnShortcut::command},
        {ModifierFlags::shift | ModifierFlags::command, std::nullopt},
        {ModifierFlags::control | ModifierFlags::option | ModifierFlags::command, std::nullopt},
    };
    for (const auto& [flags, chord] : cases) EXPECT_EQ(ReturnShortcuts::fromFlags(flags), chord) << flags;
}

TEST(ReturnShortcut, LabelsUseLinuxKeyNames) {
    EXPECT_EQ(ReturnShortcuts::label(ReturnShortcut::returnKey), "Enter");
    EXPECT_EQ(ReturnShortcuts::label(ReturnShortcut::shift), "Shift+Enter");
    EXPECT_EQ(ReturnShortcuts::label(ReturnShortcut::option), "Alt+Enter");
    // The control chord is labelled Super and the command chord Ctrl, the same mapping the hotkey
    // names use.
    EXPECT_EQ(ReturnShortcuts::label(ReturnShortcut::control), "Super+Enter");
    EXPECT_EQ(ReturnShortcuts::label(ReturnShortcut::command), "Ctrl+Enter");
}

TEST(SettingsValues, RawValuesAreExactAndCaseSensitive) {
    // Looping over allCases brings a newly listed chord or action under the round-trip check
    // without editing this test.
    for (ReturnShortcut chord : ReturnShortcuts::allCases)
        EXPECT_EQ(ReturnShortcuts::fromRawValue(ReturnShortcuts::rawValue(chord)), chord);
    for (PasteAction action : PasteActions::allCases)
        EXPECT_EQ(PasteActions::fromRawValue(PasteActions::rawValue(action)), action);
    // The stored string for the bare key is "returnKey", so the shorter word is refused. Matching
    // neither trims spaces nor folds case, as the following lines show.
    EXPECT_EQ(ReturnShortcuts::fromRawValue("return"), std::nullopt);
    EXPECT_EQ(PasteActions::fromRawValue("Plain"), std::nullopt);
    EXPECT_EQ(PasteActions::fromRawValue(" plain"), std::nullopt);
    EXPECT_EQ(PasteModes::fromRawValue("copyOnly"), PasteMode::copyOnly);
    EXPECT_EQ(PasteModes::fromRawValue("copyonly"), std::nullopt);
    EXPECT_EQ(PopoverSizes::fromRawValue("large"), PopoverSize::large);
    EXPECT_EQ(PopoverSizes::fromRawValue("Large"), std::nullopt);
}

TEST(PasteAction, LabelsFollowThePlainTextSettingWhileFormatsDoNot) {
    EXPECT_EQ(PasteActions::label(PasteAction::plain, false), "Paste as Plain Text");
    // The flag turns the label of the plain action around, while the other two labels are the same
    // as their plain wording.
    EXPECT_EQ(PasteActions::label(PasteAction::plain, true), "Paste with Formatting");
    EXPECT_EQ(PasteActions::label(PasteAction::original, true), "Paste");
    EXPECT_EQ(PasteActions::label(PasteAction::inOrder, true), "Paste in Order");
    // format() takes no setting, so plain still maps to TextFormat::plain even when its label
    // reads "Paste with Formatting". Code that uses the format has to account for the setting
    // itself.
    EXPECT_EQ(PasteActions::format(PasteAction::plain), TextFormat::plain);
    EXPECT_EQ(PasteActions::format(PasteAction::original), TextFormat::original);
    EXPECT_EQ(PasteActions::format(PasteAction::inOrder), TextFormat::original);
}
