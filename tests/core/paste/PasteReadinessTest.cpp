#include "core/paste/ClipboardChange.h"
#include "core/paste/PasteReadiness.h"

#include <gtest/gtest.h>

using namespace vanto;
using Conditions = PasteReadinesses::Conditions;

TEST(PasteReadinessTest, FirstRuleThatHoldsDecides) {
    struct Case {
        Conditions conditions;
        PasteReadiness expected;
    };
    const Case cases[] = {
        // Copy-only wins over everything.
        {{.pastesIntoApps = false, .hasAccessibility = false, .secureInputOn = true, .destinationFrontmost = false},
         PasteReadiness::copyOnly},
        {{.hasAccessibility = false, .secureInputOn = true}, PasteReadiness::needsAccessibility},
        {{.secureInputOn = true, .destinationFrontmost = true}, PasteReadiness::secureInput},
        {{.destinationFrontmost = false}, PasteReadiness::focusNotReturned},
        {{.destinationFrontmost = true, .vantoActive = true}, PasteReadiness::focusNotReturned},
        // No destination known counts as in front.
        {{.destinationFrontmost = std::nullopt}, PasteReadiness::send},
        {{.destinationFrontmost = true}, PasteReadiness::send},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasteReadinesses::decide(c.conditions), c.expected) << PasteReadinesses::name(c.expected);
    }
}

TEST(PasteReadinessTest, SomeoneCopiedWhenCountsDiffer) {
    EXPECT_FALSE(ClipboardChange::someoneCopied(42, 42));
    EXPECT_TRUE(ClipboardChange::someoneCopied(42, 41));
    EXPECT_TRUE(ClipboardChange::someoneCopied(0, -1));
}
