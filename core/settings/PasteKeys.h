#pragma once

#include "core/settings/PasteAction.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vanto::PasteKeys {

// Stored "pasteKeys" entries (action raw value, chord raw value) made whole: starting from the default keys, each
// entry that names an action and a chord binds them, any other entry is skipped; a result in which two actions
// share a chord falls back to the default keys as a whole.
PasteKeyMap fromStored(const std::vector<std::pair<std::string, std::string>>& entries);
// The stored form: one entry per action, raw values.
std::vector<std::pair<std::string, std::string>> storedForm(const PasteKeyMap& keys);

// The action's chord, or its default chord when the keys lack the action.
ReturnShortcut shortcut(const PasteKeyMap& keys, PasteAction action);
// Binds the chord to the action; the action that held the chord takes the action's former chord.
PasteKeyMap binding(PasteKeyMap keys, ReturnShortcut chord, PasteAction action);
// The first action bound to the chord, in action order; none when no action has it.
std::optional<PasteAction> action(const PasteKeyMap& keys, ReturnShortcut chord);

}  // namespace vanto::PasteKeys
