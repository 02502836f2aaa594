/*
 * Checks that a random identifier survives the way to text and back, and that the parser accepts
 * only the hyphenated form.
 */
#include "core/support/Uuid.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(Uuid, TextIsUpperCaseGroupedAndParsesBackInEitherCase) {
    Uuid uuid = Uuid::random();
    std::string text = uuid.text();
    ASSERT_EQ(text.size(), 36u);
    for (char c : text) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << text;
    EXPECT_EQ(Uuid::parse(text), uuid);
    std::string lower = text;
    // The cast is needed because `std::tolower` is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Uuid::parse(lower), uuid);
    EXPECT_NE(Uuid::random(), uuid);
}

TEST(Uuid, RefusesOtherForms) {
    // Besides the empty and the short text, these have a missing or misplaced hyphen, a digit
    // outside the hexadecimal range, or braces.
    for (const char* bad : {"", "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8C36C495A93FC0C247A3E6E5F1234",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5G", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
                            "E621E1F8-C36C-495A-93FC0-C247A3E6E5F"})
        EXPECT_FALSE(Uuid::parse(bad).has_value()) << bad;
}
