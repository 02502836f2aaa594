#pragma once

#include "core/paste/TextFormat.h"
#include "core/settings/ReturnShortcut.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// What the Return key does with the chosen item. Stored as its raw value.
enum class PasteAction { original, plain, inOrder };

// The Return-key chord of each paste action.
using PasteKeyMap = std::map<PasteAction, ReturnShortcut>;

namespace PasteActions {

inline constexpr std::array<PasteAction, 3> allCases = {PasteAction::original, PasteAction::plain,
                                                        PasteAction::inOrder};

std::string_view rawValue(PasteAction action);
// Exactly the raw values, case-sensitive.
std::optional<PasteAction> fromRawValue(std::string_view raw);

// Localised; when plain text is the default paste, the plain action reads "Paste with Formatting".
std::string label(PasteAction action, bool plainByDefault);
// The format the action asks for; it does not look at the plain-text setting.
TextFormat format(PasteAction action);

// Return pastes, Shift+Enter pastes as plain text, Ctrl+Enter pastes in order.
const PasteKeyMap& defaultKeys();

}  // namespace PasteActions
}  // namespace vanto
