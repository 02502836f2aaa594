#include "core/paste/PasteDestination.h"
#include "core/paste/PasteKey.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(PasteDestination, ClassifiesApplicationIdentifiersInAnyCase) {
    using D = PasteDestination;
    struct Case {
        std::optional<std::string> id;
        PasteDestination expected;
    } cases[] = {
        {std::nullopt, D::other},
        {"", D::other},
        {"com.apple.Terminal", D::terminal},
        {"org.gnome.Terminal", D::terminal},
        {"org.kde.konsole", D::terminal},
        {"kitty", D::terminal},
        {"Alacritty", D::terminal},
        {"debian-xterm", D::terminal},
        {"com.apple.dt.XCODE", D::codeEditor},
        {"com.jetbrains.intellij", D::codeEditor},
        {"com.JetBrains.pycharm", D::codeEditor},
        {"jetbrains-idea", D::codeEditor},
        {"com.jetbrains", D::other},
        {"com.microsoft.VSCode", D::codeEditor},
        {"code", D::codeEditor},
        {"org.gnome.TextEditor", D::codeEditor},
        {"com.microsoft.Word", D::document},
        {"libreoffice-writer", D::document},
        {"com.microsoft.teams2", D::chat},
        {"org.telegram.desktop", D::chat},
        {"signal-desktop", D::chat},
        {"com.apple.Safari", D::other},
        {"firefox", D::other},
    };
    for (const Case& c : cases) EXPECT_EQ(PasteDestinations::from(c.id), c.expected) << c.id.value_or("<none>");
}

TEST(PasteDestination, SetsAreLowerCaseAndDisjoint) {
    const std::unordered_set<std::string>* sets[] = {&PasteDestinations::terminals(), &PasteDestinations::codeEditors(),
                                                     &PasteDestinations::chats(), &PasteDestinations::documents()};
    for (std::size_t i = 0; i < 4; ++i) {
        for (const std::string& id : *sets[i]) {
            for (char c : id) EXPECT_FALSE(c >= 'A' && c <= 'Z') << id;
            for (std::size_t j = i + 1; j < 4; ++j) EXPECT_FALSE(sets[j]->contains(id)) << id;
        }
    }
}

TEST(PasteDestination, ADesktopEntryOfATerminalEmulatorMakesATerminal) {
    EXPECT_EQ(PasteDestinations::from("Eterm", true), PasteDestination::terminal);
    EXPECT_EQ(PasteDestinations::from(std::nullopt, true), PasteDestination::terminal);
    EXPECT_EQ(PasteDestinations::from("Eterm", false), PasteDestination::other);
}

TEST(PasteKeys, EachTerminalGetsTheKeyThatPastesThereAndUnknownOnesNone) {
    using D = PasteDestination;
    struct Case {
        D destination;
        std::optional<std::string> id;
        std::optional<PasteKey> key;
        const char* name;
    } cases[] = {
        {D::other, std::nullopt, PasteKeys::ctrlV, "Ctrl+V"},
        {D::codeEditor, "code", PasteKeys::ctrlV, "Ctrl+V"},
        {D::terminal, "org.gnome.Terminal", PasteKeys::ctrlShiftV, "Ctrl+Shift+V"},
        {D::terminal, "Lxterminal", PasteKeys::ctrlShiftV, "Ctrl+Shift+V"},
        {D::terminal, "debian-xterm", PasteKeys::shiftInsert, "Shift+Insert"},
        {D::terminal, "XTerm", PasteKeys::shiftInsert, "Shift+Insert"},
        {D::terminal, "URxvt", PasteKeys::shiftInsert, "Shift+Insert"},
        // A terminal known only by its desktop entry's category, and one known on the other system only.
        {D::terminal, "Eterm", std::nullopt, ""},
        {D::terminal, "com.apple.Terminal", std::nullopt, ""},
        {D::terminal, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<PasteKey> key = PasteKeys::of(c.destination, c.id);
        EXPECT_EQ(key, c.key) << c.id.value_or("<none>");
        if (key) {
            EXPECT_EQ(PasteKeys::name(*key), c.name);
        }
    }
    EXPECT_TRUE(PasteKeys::shiftInsert.pastesPrimarySelection);
    EXPECT_FALSE(PasteKeys::ctrlShiftV.pastesPrimarySelection);
    for (const auto* terminals : {&PasteKeys::ctrlShiftVTerminals(), &PasteKeys::shiftInsertTerminals()})
        for (const std::string& id : *terminals) EXPECT_EQ(PasteDestinations::from(id), D::terminal) << id;
}
