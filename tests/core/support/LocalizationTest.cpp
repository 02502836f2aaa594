/*
 * Checks that `format()` looks its pattern up through the installed translator and then fills in
 * the texts and numbers.
 */
#include "core/support/Localization.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(Localization, FormatsFillTextsAndNumbersInOrderThroughTheTranslator) {
    EXPECT_EQ(Localization::format("%@ and %lld more", {"a.png"}, {2}), "a.png and 2 more");
    Localization::setTranslator([](std::string_view key) {
        return key == "%@ and %lld more" ? std::string("%@ und %lld weitere") : std::string(key);
    });
    EXPECT_EQ(Localization::format("%@ and %lld more", {"a.png"}, {2}), "a.png und 2 weitere");
    EXPECT_EQ(Localization::text("Card"), "Card");
    // The translator is set for the whole process, so it is taken out again for the tests that
    // follow.
    Localization::setTranslator(nullptr);
}
