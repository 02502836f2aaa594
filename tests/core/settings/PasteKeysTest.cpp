/*
 * Covers the map that ties three paste actions to chords of the Return key. Stored string pairs
 * are laid over the defaults by fromStored(), binding() changes one action by swapping chords, and
 * action() and shortcut() look the map up in either direction. Starting from a complete map with
 * distinct chords, a swap keeps the chords distinct, so a Return press leads to at most one
 * action.
 */
#include "core/settings/PasteKeys.h"

#include <gtest/gtest.h>

using namespace vanto;

namespace {
using Entries = std::vector<std::pair<std::string, std::string>>;
// Builds a complete map, with the arguments in the order original, plain, inOrder.
PasteKeyMap keys(ReturnShortcut original, ReturnShortcut plain, ReturnShortcut inOrder) {
    return {{PasteAction::original, original}, {PasteAction::plain, plain}, {PasteAction::inOrder, inOrder}};
}
}  // namespace

TEST(PasteKeys, DefaultsBindThreeDifferentChords) {
    EXPECT_EQ(PasteActions::defaultKeys(),
              keys(ReturnShortcut::returnKey, ReturnShortcut::shift, ReturnShortcut::command));
}

TEST(PasteKeys, StoredBindingsAreValidatedPerEntryAndAsAWhole) {
    const PasteKeyMap defaults = PasteActions::defaultKeys();
    struct Case {
        const char* name;
        Entries stored;
        PasteKeyMap expected;
    };
    // Entries with an unknown action or chord are skipped one by one, but a duplicate chord in the
    // merged map discards all stored entries. Storing only original as shift therefore yields the
    // defaults, because plain already holds shift. Duplicates are judged after all entries are
    // applied: the last case hands returnKey to plain, which is fine because original has moved to
    // control.
    const Case cases[] = {
        {"none stored", {}, defaults},
        {"duplicate chord", {{"original", "shift"}, {"plain", "shift"}}, defaults},
        {"collides with a default", {{"original", "shift"}}, defaults},
        {"one changed",
         {{"original", "option"}},
         keys(ReturnShortcut::option, ReturnShortcut::shift, ReturnShortcut::command)},
        {"unknown action skipped",
         {{"paste", "option"}, {"inOrder", "control"}},
         keys(ReturnShortcut::returnKey, ReturnShortcut::shift, ReturnShortcut::control)},
        {"unknown chord skipped",
         {{"plain", "Return"}, {"inOrder", "option"}},
         keys(ReturnShortcut::returnKey, ReturnShortcut::shift, ReturnShortcut::option)},
        {"all three rebound",
         {{"original", "control"}, {"plain", "returnKey"}, {"inOrder", "shift"}},
         keys(ReturnShortcut::control, ReturnShortcut::returnKey, ReturnShortcut::shift)},
    };
    for (const Case& c : cases) EXPECT_EQ(PasteKeys::fromStored(c.stored), c.expected) << c.name;
}

TEST(PasteKeys, BindingSwapsWithTheActionThatHeldTheChord) {
    const PasteKeyMap defaults = PasteActions::defaultKeys();
    // Plain takes returnKey from original, and original receives shift, the chord plain held
    // before.
    EXPECT_EQ(PasteKeys::binding(defaults, ReturnShortcut::returnKey, PasteAction::plain),
              keys(ReturnShortcut::shift, ReturnShortcut::returnKey, ReturnShortcut::command));
    EXPECT_EQ(PasteKeys::binding(defaults, ReturnShortcut::returnKey, PasteAction::inOrder),
              keys(ReturnShortcut::command, ReturnShortcut::shift, ReturnShortcut::returnKey));
    // No action holds option, so nothing is swapped and command and shift stay where they were.
    EXPECT_EQ(PasteKeys::binding(defaults, ReturnShortcut::option, PasteAction::original),
              keys(ReturnShortcut::option, ReturnShortcut::shift, ReturnShortcut::command));
    EXPECT_EQ(PasteKeys::binding(defaults, ReturnShortcut::shift, PasteAction::plain), defaults);
    // An action missing from the map is bound anyway, and gives its default chord away in the swap.
    const PasteKeyMap partial = {{PasteAction::original, ReturnShortcut::shift}};
    // Plain has no entry, so its default, shift, is what original receives in exchange for shift.
    // Both therefore end up with the same chord.
    EXPECT_EQ(
        PasteKeys::binding(partial, ReturnShortcut::shift, PasteAction::plain),
        (PasteKeyMap{{PasteAction::original, ReturnShortcut::shift}, {PasteAction::plain, ReturnShortcut::shift}}));
}

TEST(PasteKeys, LooksUpChordsAndActions) {
    const PasteKeyMap defaults = PasteActions::defaultKeys();
    EXPECT_EQ(PasteKeys::action(defaults, ReturnShortcut::option), std::nullopt);
    EXPECT_EQ(PasteKeys::action(defaults, ReturnShortcut::control), std::nullopt);
    EXPECT_EQ(PasteKeys::action(defaults, ReturnShortcut::shift), PasteAction::plain);
    // An action absent from the map reports its default chord, whereas a chord that no action
    // holds gives nullopt from action().
    EXPECT_EQ(PasteKeys::shortcut({}, PasteAction::inOrder), ReturnShortcut::command);
    // Entries is a vector, so the order of the stored pairs is checked too.
    EXPECT_EQ(PasteKeys::storedForm(defaults),
              (Entries{{"original", "returnKey"}, {"plain", "shift"}, {"inOrder", "command"}}));
}
