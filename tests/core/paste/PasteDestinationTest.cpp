#include "core/paste/PasteDestination.h"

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
