#pragma once

#include <string>
#include <string_view>

namespace vanto::SpokenKeys {

// The spoken form of a key label, for accessibility labels: key glyphs become words ("⇧↑  ⇧↓" is "Shift Up
// Arrow, Shift Down Arrow"), two blanks separate alternatives (spoken with ", "), and one " – " marks a range
// ("⌘1 – ⌘9" is "Control 1 to Control 9"). The Linux names shown on screen are spoken too: "+" between names
// separates words, "Ctrl" is said "Control" and "Esc" "Escape" ("Shift+Super+V" is "Shift Super V"). Any other
// character is spoken as written.
std::string text(std::string_view keys);

}  // namespace vanto::SpokenKeys
