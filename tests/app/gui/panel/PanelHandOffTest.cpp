#include "app/gui/panel/FocusReturn.h"
#include "app/gui/panel/PanelController.h"
#include "app/gui/panel/PasteToasts.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/app/gui/panel/PanelTesting.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vanto;
using namespace vanto::testing;

namespace {

constexpr std::int64_t editor = 7;
constexpr std::int64_t ownProcess = 100;

struct FocusCase {
    const char* name;
    bool alreadyInFront;
    // Virtual time after which the editor comes forward on its own; none: never.
    std::optional<double> comesForwardAfter;
    // Whether the keyboard focus comes with it (some window managers move it later, or not at all).
    bool focusFollows;
    std::vector<std::int64_t> activations;
    double waited;
    bool inFront;
};

class FocusReturnTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusReturnTest, WaitsForTheFocusChangeWithinItsBounds) {
    const FocusCase& c = GetParam();
    ManualTime time;
    FakeWorkspace workspace;
    workspace.processes[editor] = RunningApplication{"org.gnome.TextEditor", "Text Editor"};
    workspace.activationWorks = false;
    if (c.alreadyInFront) workspace.frontmostPid = editor;
    if (c.alreadyInFront && c.focusFollows) workspace.focusPid = editor;
    FocusReturn focus(workspace, time, time);
    LogLines log;
    const Seconds start = time.uptime();
    std::optional<Seconds> doneAt;
    RunningApplication application{"org.gnome.TextEditor", "Text Editor"};
    application.pid = editor;
    focus.run(application, true, ownProcess, [&] { doneAt = time.uptime(); });
    // Time goes in odd steps, so that a wait that polls would end off the instant of the change.
    for (int step = 0; step < 400 && !doneAt; ++step) {
        if (c.comesForwardAfter && time.uptime() - start >= Seconds(*c.comesForwardAfter) &&
            workspace.frontmostPid != editor)
            workspace.moveFocus(editor, c.focusFollows ? std::optional(editor) : std::nullopt);
        time.advance(Seconds(0.0037));
    }
    ASSERT_TRUE(doneAt);
    EXPECT_EQ(workspace.activations, c.activations);
    // At the change itself, else at a deadline; no wake-ups but the deadlines.
    const double lateBy =
        c.comesForwardAfter ? std::ceil(*c.comesForwardAfter / 0.0037) * 0.0037 - *c.comesForwardAfter : 0;
    EXPECT_NEAR((*doneAt - start).count(), c.waited + lateBy, 1e-9);
    EXPECT_LE(time.firedCount(), 3u);
    EXPECT_EQ(workspace.focusWatchCount(), 0u);
    const auto lines = log.starting("Returned focus to org.gnome.TextEditor: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.inFront ? ": true after" : ": false after"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusReturnTest,
                         ::testing::Values(
                             // In front with the keyboard: nothing to wait for.
                             FocusCase{"alreadyFocused", true, std::nullopt, true, {editor}, 0.0, true},
                             // In front, but the keyboard never comes: the whole settle wait.
                             FocusCase{"alreadyInFront", true, std::nullopt, false, {editor}, 0.15, true},
                             // Forward within the first wait: no second activation.
                             FocusCase{"late", false, 0.3, true, {editor}, 0.3, true},
                             // Forward after the second activation.
                             FocusCase{"afterSecondActivation", false, 0.8, true, {editor, editor}, 0.8, true},
                             // In front at 0.3 s, the keyboard never: the settle wait from then.
                             FocusCase{"lateWithoutFocus", false, 0.3, false, {editor}, 0.3 + 0.15, true},
                             // Both waits run out.
                             FocusCase{"never", false, std::nullopt, false, {editor, editor}, 0.6 + 0.4 + 0.15, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FocusReturnSkipTest, NothingIsWaitedForWithoutAnotherApplicationOrWhenNotInFront) {
    ManualTime time;
    FakeWorkspace workspace;
    FocusReturn focus(workspace, time, time);
    LogLines log;
    RunningApplication own;
    own.pid = ownProcess;
    RunningApplication other;
    other.pid = editor;
    int done = 0;
    focus.run(std::nullopt, true, ownProcess, [&] { ++done; });
    focus.run(own, true, ownProcess, [&] { ++done; });
    focus.run(other, false, ownProcess, [&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(workspace.activations.empty());
    EXPECT_TRUE(log.starting("Returned focus").empty());
}

using Toast = PasteToasts::Text;

// A report with what was skipped, who holds the keyboard ("" for nobody) and what the destination did not take.
struct Report {
    PasteOutcome outcome;
    std::int64_t skippedImages = 0;
    std::int64_t skippedConcealed = 0;
    std::string secureInputHolder{};
    std::optional<OfferedKind> untaken{};

    PasteReport made() const {
        PasteReport report;
        report.outcome = outcome;
        report.skippedImages = skippedImages;
        report.skippedConcealed = skippedConcealed;
        if (!secureInputHolder.empty()) report.secureInputHolder = secureInputHolder;
        report.untaken = untaken;
        return report;
    }
};

TEST(PasteToastTextTest, SharedToastsNameTheDestinationsPasteKey) {
    struct Case {
        Report report;
        std::optional<std::string> name;
        std::optional<PasteKey> key;
        std::optional<Toast> toast;
    };
    const std::vector<Case> cases = {
        {{.outcome = PasteOutcome::pasted}, std::nullopt, PasteKeys::ctrlV, std::nullopt},
        {{.outcome = PasteOutcome::failed}, std::nullopt, PasteKeys::ctrlV, std::nullopt},
        {{.outcome = PasteOutcome::copied},
         "Text Editor",
         PasteKeys::ctrlV,
         Toast{"Copied — press Ctrl+V to paste", "Vanto is set to copy only."}},
        {{.outcome = PasteOutcome::blockedBySecureInput, .secureInputHolder = "Passwords"},
         std::nullopt,
         PasteKeys::ctrlV,
         Toast{"Copied — press Ctrl+V to paste", "Passwords has secure typing turned on, so Vanto can’t paste."}},
        {{.outcome = PasteOutcome::blockedBySecureInput},
         std::nullopt,
         PasteKeys::ctrlV,
         Toast{"Copied — press Ctrl+V to paste", "This field doesn’t allow automatic pasting."}},
        {{.outcome = PasteOutcome::focusNotReturned},
         "Terminal",
         PasteKeys::ctrlShiftV,
         Toast{"Copied — press Ctrl+Shift+V to paste",
               "Terminal didn’t come back to the front. Click where it goes, then press Ctrl+Shift+V."}},
        {{.outcome = PasteOutcome::focusNotReturned},
         std::nullopt,
         PasteKeys::ctrlV,
         Toast{"Copied — press Ctrl+V to paste", "Click where it goes, then press Ctrl+V."}},
        // Shift+Insert pastes the primary selection, where an unpasted item is not: no key is named.
        {{.outcome = PasteOutcome::focusNotReturned},
         "XTerm",
         PasteKeys::shiftInsert,
         Toast{"Copied", "XTerm didn’t come back to the front."}},
        // The key went out, but the terminal never read the item from the primary selection.
        {{.outcome = PasteOutcome::notRead},
         "XTerm",
         PasteKeys::shiftInsert,
         Toast{"Copied", "XTerm didn’t take it in time."}},
        // It looked at what was offered and took none of it: no key would paste it there.
        {{.outcome = PasteOutcome::notTaken, .untaken = OfferedKind::image},
         "XTerm",
         PasteKeys::shiftInsert,
         Toast{"Copied", "XTerm can’t take images."}},
        {{.outcome = PasteOutcome::notTaken, .untaken = OfferedKind::files},
         std::nullopt,
         PasteKeys::ctrlV,
         Toast{"Copied", "The window can’t take files."}},
        {{.outcome = PasteOutcome::notTaken, .untaken = OfferedKind::text},
         "Image Viewer",
         PasteKeys::ctrlV,
         Toast{"Copied", "Image Viewer can’t take text."}},
        {{.outcome = PasteOutcome::copied},
         "XTerm",
         PasteKeys::shiftInsert,
         Toast{"Copied", "Vanto is set to copy only."}},
        // A terminal whose paste key is not known gets the copy only.
        {{.outcome = PasteOutcome::copied},
         "Eterm",
         std::nullopt,
         Toast{"Copied", "Vanto doesn’t know which key pastes in Eterm. Paste it there yourself."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasteToasts::shared(c.report.made(), c.name, c.key), c.toast)
            << PasteOutcomes::name(c.report.outcome);
    const auto accessibility =
        PasteToasts::shared({.outcome = PasteOutcome::needsAccessibility}, std::nullopt, PasteKeys::ctrlV);
    ASSERT_TRUE(accessibility);
    EXPECT_EQ(accessibility->title, "Copied — press Ctrl+V to paste");
    // A destination that is not known may be a terminal; one whose key is known needs no such word.
    const auto unknown = [](const PasteReport& report, const std::optional<PasteKey>& key) {
        return PasteToasts::shared(report, std::nullopt, key, false);
    };
    EXPECT_EQ(unknown({.outcome = PasteOutcome::focusNotReturned}, PasteKeys::ctrlV),
              (Toast{"Copied — press Ctrl+V to paste",
                     "Click where it goes, then press Ctrl+V. In a terminal, press Ctrl+Shift+V."}));
    EXPECT_EQ(unknown({.outcome = PasteOutcome::copied}, PasteKeys::ctrlShiftV),
              (Toast{"Copied — press Ctrl+Shift+V to paste", "Vanto is set to copy only."}));
}

TEST(PasteToastTextTest, PasteAllCountsWhatWasLeftOut) {
    struct Case {
        Report report;
        std::int64_t count;
        std::optional<Toast> toast;
    };
    const std::vector<Case> cases = {
        {{.outcome = PasteOutcome::pasted}, 3, std::nullopt},
        {{.outcome = PasteOutcome::copied}, 3, std::nullopt},
        {{.outcome = PasteOutcome::failed}, 3, Toast{"Couldn’t paste these items", "Try copying them again."}},
        {{.outcome = PasteOutcome::pasted, .skippedConcealed = 2},
         5,
         Toast{"Pasted 3 items", "2 concealed items were left out of the text."}},
        {{.outcome = PasteOutcome::pasted, .skippedImages = 3},
         5,
         Toast{"Pasted as plain text", "3 images were skipped."}},
        // Skipped images are not counted as pasted, and both counts are named.
        {{.outcome = PasteOutcome::pasted, .skippedImages = 1, .skippedConcealed = 1},
         4,
         Toast{"Pasted 2 items", "1 concealed item was left out of the text. 1 image was skipped."}},
    };
    for (const Case& c : cases) EXPECT_EQ(PasteToasts::pasteAll(c.report.made(), c.count), c.toast);
}

// X11's clipboard holds one part: when Paste All goes out as parts and the destination is not ready, the toast says
// how many items the clipboard holds.
TEST(PasteToastTextTest, PasteAllInPartsNamesWhatTheClipboardHolds) {
    const auto text = [](const char* plain) { return ClipItem{.content = ClipContent::text({.plain = plain})}; };
    const ClipItem image{.content = ClipContent::media(
                             {.name = "shot.png", .art = MediaInfo::Art::photo, .typeIdentifier = "public.png"})};
    const ClipItem file{.content = ClipContent::media({.name = "a.txt", .fileURL = URL::fileURL("/tmp/a.txt")})};
    const struct {
        const char* name;
        std::vector<ClipItem> items;
        TextFormat format;
        std::optional<std::int64_t> first;
    } cases[] = {
        {"texts join", {text("a"), text("b")}, TextFormat::original, std::nullopt},
        {"files go in one write", {file, file}, TextFormat::original, std::nullopt},
        {"plain text joins", {text("a"), image, text("b")}, TextFormat::plain, std::nullopt},
        {"two texts before an image", {text("a"), text("b"), image, text("c")}, TextFormat::original, 2},
        {"an image first", {image, text("a")}, TextFormat::original, 1},
        {"one image alone is one part", {image}, TextFormat::original, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PasteToasts::firstPartCount(c.items, c.format), c.first) << c.name;

    const Toast shared{"Copied — press Ctrl+V to paste", "Vanto is set to copy only."};
    EXPECT_EQ(PasteToasts::partlyCopied(shared, 2, 4),
              (Toast{"Copied — press Ctrl+V to paste",
                     "Vanto is set to copy only. Only the first 2 of 4 items were copied."}));
    EXPECT_EQ(PasteToasts::partlyCopied(shared, 1, 2).detail,
              "Vanto is set to copy only. Only the first of 2 items was copied.");
}

}  // namespace
