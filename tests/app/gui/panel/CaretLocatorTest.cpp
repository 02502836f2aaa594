#include "app/gui/panel/CaretLocator.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeTextAccessibility.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/app/gui/panel/PanelTesting.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

using Answers = FakeTextAccessibility::Answers;
using Range = TextAccessibility::Range;
using std::chrono::milliseconds;

constexpr std::int64_t frontEditor = 42;
constexpr std::int64_t vantoProcess = 100;

class CaretLocatorTest : public ::testing::Test {
protected:
    CaretLocatorTest() {
        workspace.frontmostPid = frontEditor;
        accessibility.spend = [this](milliseconds spent) { time.advance(spent); };
    }

    std::optional<QRectF> caret(bool rightToLeft = false) { return locator.caretRect(space, rightToLeft); }
    // The application reports device pixels: its window as the X server has it.
    void answer(const Answers& answers) {
        accessibility.focused = answers;
        screens.activeWindow = answers.windowFrame ? std::optional(answers.windowFrame->toRect()) : std::nullopt;
    }

    // One 1440 × 900 screen at Qt's origin: placement y = 900 − Qt's bottom edge.
    ScreenSpace space{{{{0, 0, 1440, 900}, {0, 25, 1440, 875}, 1}}};
    ManualTime time;
    FakeTextAccessibility accessibility;
    FakeWorkspace workspace;
    FakeAccessibilityPermission permission;
    FakeScreens screens;
    CaretLocator locator{{accessibility, workspace, permission, screens, time, vantoProcess}};
};

TEST_F(CaretLocatorTest, KeepsOnlyWhatLooksLikeACaretInsideItsField) {
    const QRectF field{40, 150, 600, 100};
    const QRectF window{0, 0, 800, 600};
    const struct {
        const char* name;
        Answers answers;
        bool rightToLeft;
        std::optional<QRectF> caret;
    } cases[] = {
        {"an empty selection without height: the right edge of the character before",
         {Range{5, 0}, {{{5, 0}, {100, 200, 0, 0}}, {{4, 1}, {92, 200, 8, 18}}}, field, window},
         false,
         QRectF(100, 682, 0, 18)},
        {"a caret line of its own",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, field, window},
         false,
         QRectF(100, 682, 1, 18)},
        {"at the start of the text the first character is not before the caret: its left edge",
         {Range{0, 0}, {{{0, 1}, {50, 200, 10, 18}}}, field, window},
         false,
         QRectF(50, 682, 0, 18)},
        {"its right edge in a right-to-left layout",
         {Range{0, 0}, {{{0, 1}, {50, 200, 10, 18}}}, field, window},
         true,
         QRectF(60, 682, 0, 18)},
        {"a selected word: its leading edge",
         {Range{3, 5}, {{{3, 5}, {80, 200, 40, 18}}}, field, window},
         false,
         QRectF(80, 682, 0, 18)},
        // Rectangles that are no caret leave the field's first line at its leading edge.
        {"200 pixels high: the field's first line",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 200}}, {{4, 1}, {92, 200, 8, 200}}}, field, window},
         false,
         QRectF(40, 730, 0, 20)},
        {"no height, as an empty field answers: its first line",
         {Range{0, 0}, {{{0, 0}, {0, 0, 0, 0}}, {{0, 1}, {0, 0, 0, 0}}}, field, window},
         false,
         QRectF(40, 730, 0, 20)},
        {"no character to measure: the right end of the first line in a right-to-left layout",
         {Range{0, 0}, {}, field, window},
         true,
         QRectF(640, 730, 0, 20)},
        {"a field one line high", {Range{0, 0}, {}, QRectF(40, 150, 600, 14), window}, false, QRectF(40, 736, 0, 14)},
        {"off every screen: the field's first line",
         {Range{5, 0}, {{{5, 0}, {2000, 200, 1, 18}}}, field, window},
         false,
         QRectF(40, 730, 0, 20)},
        {"no caret, and a field that cannot tell its frame",
         {Range{0, 0}, {}, std::nullopt, window},
         false,
         std::nullopt},
        {"no caret, and a field off every screen",
         {Range{0, 0}, {}, QRectF(2000, 150, 600, 100), window},
         false,
         std::nullopt},
        {"no caret, and a field outside its window",
         {Range{0, 0}, {}, field, QRectF(700, 0, 100, 100)},
         false,
         std::nullopt},
        {"outside its field (stale bounds)",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, QRectF(200, 150, 300, 100), window},
         false,
         std::nullopt},
        {"within 4 pixels of its field",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, QRectF(104, 150, 300, 100), window},
         false,
         QRectF(100, 682, 1, 18)},
        {"outside its window",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, field, QRectF(0, 0, 90, 90)},
         false,
         std::nullopt},
        {"a field that cannot tell its frame does not count",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, std::nullopt, window},
         false,
         QRectF(100, 682, 1, 18)},
        {"a window that cannot tell its frame leaves the application's units unknown",
         {Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, field, std::nullopt},
         false,
         std::nullopt},
        // After a line break the caret begins the next line, not the end of the one before.
        {"an empty line: the leading edge of the break that ends it",
         {Range{3, 0}, {{{2, 1}, {120, 200, 0, 18}}, {{3, 1}, {44, 218, 6, 18}}}, field, window, "ab\n\ncd"},
         false,
         QRectF(44, 664, 0, 18)},
        {"an empty last line: the field's leading edge below the break",
         {Range{3, 0}, {{{2, 1}, {120, 200, 0, 18}}}, field, window, "ab\n"},
         false,
         QRectF(40, 664, 0, 18)},
        {"an empty last line in a right-to-left layout: the field's right edge",
         {Range{3, 0}, {{{2, 1}, {120, 200, 0, 18}}}, field, window, "ab\n"},
         true,
         QRectF(640, 664, 0, 18)},
        {"after a paragraph separator",
         {Range{3, 0}, {{{2, 1}, {120, 200, 0, 18}}}, field, window, u"ab\u2029"_qs},
         false,
         QRectF(40, 664, 0, 18)},
        {"a character that is no break: its right edge",
         {Range{3, 0}, {{{2, 1}, {120, 200, 8, 18}}, {{3, 1}, {44, 218, 6, 18}}}, field, window, "ab c"},
         false,
         QRectF(128, 682, 0, 18)},
        {"no text", {std::nullopt, {}, field, window}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        answer(c.answers);
        EXPECT_EQ(caret(c.rightToLeft), c.caret) << c.name;
    }
    accessibility.focused.reset();
    EXPECT_EQ(caret(), std::nullopt) << "no focused element";
}

TEST_F(CaretLocatorTest, DevicePixelsCountAtTheirScreensDensity) {
    space = ScreenSpace({{{0, 0, 720, 450}, {0, 0, 720, 450}, 2}});
    answer(Answers{Range{5, 0}, {{{5, 0}, {200, 400, 4, 36}}}, QRectF(0, 300, 1000, 200), QRectF(0, 0, 1440, 900)});
    EXPECT_EQ(caret(), QRectF(100, 450 - 218, 2, 18));
}

// A toolkit scaled by 2 reports its own logical pixels: its window is half the size of the X window. Some toolkits
// report the window with the window manager's decorations.
TEST_F(CaretLocatorTest, AScaledApplicationsUnitsAreLearntFromItsWindow) {
    const QRect client(402, 600, 996, 598);
    screens.activeWindow = client;
    screens.activeWindowDecorations = QMargins(2, 20, 2, 2);
    const Answers withoutDecorations{
        Range{5, 0}, {{{5, 0}, {261, 310, 1, 14}}}, QRectF(201, 300, 498, 299), QRectF(201, 300, 498, 299)};
    const Answers withDecorations{
        Range{5, 0}, {{{5, 0}, {261, 310, 1, 14}}}, QRectF(201, 300, 498, 299), QRectF(200, 290, 500, 310)};
    // The caret at (522, 620) in device pixels, 28 high.
    for (const Answers& answers : {withoutDecorations, withDecorations}) {
        accessibility.focused = answers;
        space = ScreenSpace({{{0, 0, 1440, 900}, {0, 0, 1440, 900}, 1}});
        EXPECT_EQ(caret(), QRectF(522, 900 - 648, 2, 28));
        // This application scaled too.
        space = ScreenSpace({{{0, 0, 720, 450}, {0, 0, 720, 450}, 2}});
        EXPECT_EQ(caret(), QRectF(261, 450 - 324, 1, 14));
    }

    // A window of another shape than the active one (another window, or unknown units) is no guide.
    space = ScreenSpace({{{0, 0, 1440, 900}, {0, 0, 1440, 900}, 1}});
    accessibility.focused =
        Answers{Range{5, 0}, {{{5, 0}, {261, 310, 1, 14}}}, QRectF(201, 300, 498, 299), QRectF(201, 300, 300, 299)};
    EXPECT_EQ(caret(), std::nullopt);
    accessibility.focused = withoutDecorations;
    screens.activeWindow.reset();
    EXPECT_EQ(caret(), std::nullopt);
}

TEST_F(CaretLocatorTest, AsksNobodyWithoutPermissionOrAnotherApplicationInFront) {
    answer(Answers{Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, std::nullopt, QRectF(0, 0, 800, 600)});
    permission.granted = false;
    EXPECT_EQ(caret(), std::nullopt);
    permission.granted = true;
    // It would wait for its own answer.
    workspace.frontmostPid = vantoProcess;
    EXPECT_EQ(caret(), std::nullopt);
    workspace.frontmostPid.reset();
    EXPECT_EQ(caret(), std::nullopt);
    EXPECT_TRUE(accessibility.limits.empty());

    workspace.frontmostPid = frontEditor;
    EXPECT_EQ(caret(), QRectF(100, 682, 1, 18));
    EXPECT_EQ(accessibility.askedProcesses, std::vector<std::int64_t>{frontEditor});
}

TEST_F(CaretLocatorTest, GivesUpAfterHalfASecondAllTold) {
    answer(Answers{Range{5, 0}, {{{5, 0}, {100, 200, 1, 18}}}, std::nullopt, QRectF(0, 0, 800, 600)});
    // A busy application: every answer takes 0.2 s, the third request may wait only what is left.
    accessibility.callTime = milliseconds(200);
    const Seconds before = time.uptime();
    EXPECT_EQ(caret(), std::nullopt);
    EXPECT_NEAR((time.uptime() - before).count(), 0.5, 1e-9);
    EXPECT_EQ(accessibility.limits,
              (std::vector<milliseconds>{milliseconds(250), milliseconds(250), milliseconds(100)}));

    // A stopped one: each request waits its 0.25 s.
    accessibility.limits.clear();
    accessibility.callTime = milliseconds(5000);
    const Seconds start = time.uptime();
    EXPECT_EQ(caret(), std::nullopt);
    EXPECT_NEAR((time.uptime() - start).count(), 0.25, 1e-9);
    EXPECT_EQ(accessibility.limits, std::vector<milliseconds>{milliseconds(250)});
}

}  // namespace
