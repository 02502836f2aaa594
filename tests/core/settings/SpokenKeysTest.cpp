#include "core/settings/KeyNames.h"
#include "core/settings/SpokenKeys.h"
#include "core/support/Localization.h"

#include <gtest/gtest.h>

#include <utility>

using namespace vanto;

TEST(SpokenKeys, SpeaksGlyphLabelsInLinuxWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"⌘1 – ⌘9", "Control 1 to Control 9"},
        {"⇧↑  ⇧↓", "Shift Up Arrow, Shift Down Arrow"},
        {"⌫  ⌘Z", "Backspace, Control Z"},
        {"⌘⌫", "Control Backspace"},
        {"⌥⌃⎋⇥⌦", "Alt Super Escape Tab Delete"},
        {"↩  ⌤  ← →", "Enter, Enter, Left Arrow Right Arrow"},
        // A glyph closes the word before it; "-click" and "," stay words of their own.
        {"⌘-click", "Control -click"},
        {"⌘,", "Control ,"},
        {"a⌘b", "a Control b"},
        // One blank separates words, not alternatives.
        {"Page ↑ ↓", "Page Up Arrow Down Arrow"},
        {"⌘V · Esc", "Control V , Escape"},
        {"", ""},
        // Splitting at double blanks: the third blank of three only separates words; four leave an empty group.
        {"⌘A   ⌘B", "Control A, Control B"},
        {"⌘A    ⌘B", "Control A, , Control B"},
        {"  ", ", "},
        // Two range separators are no range: the dashes stay words.
        {"⌘1 – ⌘2 – ⌘3", "Control 1 – Control 2 – Control 3"},
        {"⌘1 – ", "Control 1 to "},
        // Letters keep their case; unknown characters pass as written.
        {"Space", "Space"},
        {"⌘é", "Control é"},
    };
    for (const auto& [label, spoken] : cases) EXPECT_EQ(SpokenKeys::text(label), spoken) << label;
}

TEST(SpokenKeys, SpeaksTheLinuxNamesShownOnScreen) {
    const std::pair<const char*, const char*> cases[] = {
        {"Shift+Super+V", "Shift Super V"},
        {"Ctrl+1 – Ctrl+9", "Control 1 to Control 9"},
        {"Backspace  Ctrl+Z", "Backspace, Control Z"},
        {"Esc", "Escape"},
        {"Ctrl+Shift+Enter", "Control Shift Enter"},
        {"Ctrl++", "Control +"},
        {"Ctrl+click", "Control click"},
        {"+", "+"},
        {"Ctrl+ Esc", "Ctrl+ Escape"},
        {"Ctrlx Escape", "Ctrlx Escape"},
    };
    for (const auto& [label, spoken] : cases) EXPECT_EQ(SpokenKeys::text(label), spoken) << label;
    EXPECT_EQ(SpokenKeys::text(KeyNames::inSentence("⇧⌘V")), "Control Shift V");
}

TEST(SpokenKeys, LocalisesEveryWordButTheComma) {
    Localization::setTranslator([](std::string_view key) {
        if (key == "Control") return std::string("Steuerung");
        if (key == "Up Arrow") return std::string("Pfeil nach oben");
        if (key == "%@ to %@") return std::string("%@ bis %@");
        return std::string(key);
    });
    EXPECT_EQ(SpokenKeys::text("⌘1 – Ctrl+9"), "Steuerung 1 bis Steuerung 9");
    EXPECT_EQ(SpokenKeys::text("⌘↑ · ⌘↓"), "Steuerung Pfeil nach oben , Steuerung Down Arrow");
    Localization::setTranslator(nullptr);
}

TEST(KeyNames, WritesGlyphRunsInSentencesAsLinuxNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Copy anything with ⌘C and it appears here.", "Copy anything with Ctrl+C and it appears here."},
        {"Clear search (⌘⌫)", "Clear search (Ctrl+Backspace)"},
        {"Press Esc or ⌘/ to close", "Press Esc or Ctrl+/ to close"},
        {"⌘V pastes the next · Esc stops", "Ctrl+V pastes the next · Esc stops"},
        {"Click × or press ⌫ at the start", "Click × or press Backspace at the start"},
        {"⇧⌘V", "Ctrl+Shift+V"},
        {"⇧↩", "Shift+Enter"},
        {"⌘1 – ⌘9", "Ctrl+1 – Ctrl+9"},
        {"⌫  ⌘Z", "Backspace  Ctrl+Z"},
        {"⇧↑  ⇧↓", "Shift+↑  Shift+↓"},
        {"⌘,", "Ctrl+,"},
        {"⌘-click", "Ctrl+click"},
        {"⌘-", "Ctrl+-"},
        {"Hold ⌥ while dragging", "Hold Alt while dragging"},
        {"⌘", "Ctrl"},
        {"Page ↑ ↓", "Page ↑ ↓"},
        {"⌘é.", "Ctrl+é."},
        {"no keys", "no keys"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(KeyNames::inSentence(text), shown) << text;
}
