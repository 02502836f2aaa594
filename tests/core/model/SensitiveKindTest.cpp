/*
 * Pins the strings that stand for sensitive kinds, the set protected by default and one masked
 * example.
 */
#include "core/model/SensitiveKind.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

TEST(SensitiveKindTest, RawValuesAreExact) {
    for (SensitiveKind kind : SensitiveKinds::allCases)
        EXPECT_EQ(SensitiveKinds::fromRawValue(SensitiveKinds::rawValue(kind)), kind);
    EXPECT_EQ(SensitiveKinds::rawValue(SensitiveKind::recoveryPhrase), "recoveryPhrase");
    // Matching is exact: a capital letter is enough to make the lookup return nullopt instead of a
    // kind.
    EXPECT_EQ(SensitiveKinds::fromRawValue("Card"), std::nullopt);
    EXPECT_EQ(SensitiveKinds::fromRawValue(""), std::nullopt);
}

TEST(SensitiveKindTest, EverythingButEmailIsProtectedByDefault) {
    // Comparing whole sets makes an extra default fail here as well as a missing one.
    EXPECT_EQ(SensitiveKinds::protectedByDefault(),
              (std::set{SensitiveKind::card, SensitiveKind::password, SensitiveKind::recoveryPhrase,
                        SensitiveKind::apiKey, SensitiveKind::jwt}));
    EXPECT_EQ(SensitiveKinds::example(SensitiveKind::recoveryPhrase), "•••• (12 words)");
}

}  // namespace
}  // namespace vanto
