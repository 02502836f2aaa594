#pragma once

#include "core/paste/PasteDestination.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace vanto {

// The keystroke that pastes into an application, and what it pastes from.
struct PasteKey {
    enum class Key {
        // The key that types "v" in the current layout.
        v,
        // Insert, whatever the layout.
        insert,
    };
    Key key = Key::v;
    bool ctrl = true;
    bool shift = false;
    // The key pastes the primary selection, not the clipboard: the item is offered there too.
    bool pastesPrimarySelection = false;

    friend bool operator==(const PasteKey&, const PasteKey&) = default;
};

namespace PasteKeys {

inline constexpr PasteKey ctrlV{};
// Most terminals: Ctrl+V is a control character there.
inline constexpr PasteKey ctrlShiftV{.shift = true};
// The X terminals that paste the clipboard with no key of their own, and the primary selection with Shift+Insert.
inline constexpr PasteKey shiftInsert{
    .key = PasteKey::Key::insert, .ctrl = false, .shift = true, .pastesPrimarySelection = true};

// Lower-case identifiers (desktop-file ids and window classes) of terminals and the key each pastes with.
const std::unordered_set<std::string>& ctrlShiftVTerminals();
const std::unordered_set<std::string>& shiftInsertTerminals();

// The key that pastes into the application with this identifier (compared in lower case), of this kind: Ctrl+V
// outside terminals; in a terminal the key it is known to paste with, none when that is not known.
std::optional<PasteKey> of(PasteDestination destination, const std::optional<std::string>& applicationID);

// The key as the user presses it: "Ctrl+V", "Ctrl+Shift+V", "Shift+Insert".
std::string name(const PasteKey& key);

}  // namespace PasteKeys
}  // namespace vanto
