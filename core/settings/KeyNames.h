#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::KeyNames {

// Keys are shown by their Linux names, where texts write them as Mac key glyphs. Like the glyphs, the names are
// not translated.

// The names of the modifiers in the flags, in the order Ctrl, Alt, Shift, Super.
std::vector<std::string> modifierNames(std::uint64_t flags);

// One key combination written with glyphs ("⇧⌘V", "⌃↩", "⎋") as shown on screen: the modifiers in the order Ctrl,
// Alt, Shift, Super, then the key, joined by "+" ("Ctrl+Shift+V", "Super+Enter", "Esc"). ↩ and ⌤ are "Enter",
// ⎋ "Esc", ⌫ "Backspace", ⌦ "Delete", ⇥ "Tab"; any other character (a letter, an arrow) is the key as written.
std::string fromGlyphs(std::string_view glyphs);

// The parts joined by "+", empty parts left out.
std::string joined(const std::vector<std::string>& parts);

}  // namespace vanto::KeyNames
