#include "app/base/paste/PasteDiagnostics.h"
#include "core/settings/ModifierFlags.h"
#include "platform/fake/FakeKeyInjection.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

using namespace vanto;
namespace Flags = ModifierFlags;

TEST(PasteDiagnosticsTest, DescribesHeldModifiersByName) {
    EXPECT_EQ(PasteDiagnostics::describe(0), "none");
    EXPECT_EQ(PasteDiagnostics::describe(Flags::shift | Flags::command), "Ctrl+Shift");
    EXPECT_EQ(PasteDiagnostics::describe(Flags::mask), "Ctrl+Alt+Shift+Super");
    // Caps Lock (1 << 16) is no modifier here.
    EXPECT_EQ(PasteDiagnostics::describe(1u << 16), "none");
}

TEST(PasteDiagnosticsTest, WaitsForReleasedModifiersUpToTheLimit) {
    vanto::testing::ManualTime time;
    FakeKeyInjection keys;
    bool done = false;
    PasteDiagnostics::waitForModifiersReleased(keys, time, time, Seconds(0.3), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(keys.modifierQueries, 1);

    keys.held = Flags::option;
    done = false;
    PasteDiagnostics::waitForModifiersReleased(keys, time, time, Seconds(0.3), [&] { done = true; });
    time.advance(Seconds(0.29));
    EXPECT_FALSE(done);
    time.advance(Seconds(0.03));
    EXPECT_TRUE(done);
}
