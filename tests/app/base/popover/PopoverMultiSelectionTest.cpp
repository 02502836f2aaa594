// Picking several items with Shift and Ctrl, the selection bar's keyboard focus and Space.
#include "tests/app/base/popover/PopoverTesting.h"

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Runs mouse and key actions against the model and checks the result as one line of text. A table
// case sets up a fresh model, lets pending requests run, clears the recorders and acts; describe()
// then turns the selection, the bar's focus, requests, announcements and Quick Look into the line
// to compare. Two notions stay apart throughout: the single selected row, and the set of picked
// items, which counts as a multi-selection from two items up. The last test checks how rows are
// drawn when one or the other applies.
class PopoverMultiSelectionTest : public PopoverTest {
protected:
    // The selected item, the picked ones, the bar focus while several are picked, then what was requested once
    // any blink is over, what was said, and Quick Look: "b | picked a b | bar pasteAll | focusList".
    std::string describe() {
        // Indexed by the numeric value of SelectionBarControl, so the order of the names must
        // match the enum; adding or moving a control there means changing this list as well.
        static const char* bar[] = {"format", "clear", "inOrder", "pasteAll"};
        // Requests held back by a blink reach the recorder once this time has passed. Without it a
        // paste could be missing from the result.
        time.advance(PopoverModel::blinkStep * 2);
        PopoverModel& m = *model;
        std::string out = titleOf(m.navigation().current().selectedID);
        if (m.pickedItems().selection().count() > 0) {
            out += " | picked";
            for (const Uuid& id : m.pickedItems().selection().ids) out += " " + titleOf(id);
        }
        if (m.pickedItems().isActive())
            out += std::string(" | bar ") + bar[static_cast<int>(m.pickedItems().barFocus())];
        for (const std::string& call : actions.names()) out += " | " + call;
        for (const RecordingActions::Call& call : actions.calls)
            if (!call.items.empty()) out += std::string(" ") + std::string(TextFormats::rawValue(call.options.format));
        for (const QString& said : announcer.texts()) out += " | said " + said.toStdString();
        if (m.isQuickLookShown()) out += " | quick look";
        return out;
    }
};

TEST_F(PopoverMultiSelectionTest, EdgeCases) {
    using Model = PopoverModel;
    // Rows a, b, c under the strip p2, p1; a is selected.
    const std::vector<ClipItem> mixed = {imageItem("p1"), imageItem("p2"), textItem("c"), textItem("b"), textItem("a")};
    const std::vector<ClipItem> colours = {colorItem("#0000FF"), colorItem("#FF0000")};
    struct Case {
        const char* name;
        std::vector<ClipItem> items;
        std::function<void(Model&)> setup;
        std::function<std::string(Model&)> act;
        std::string expected;
    };
    const auto handled = [](bool acted) { return std::string(acted ? "" : "not handled: "); };
    // The flags are Ctrl, then Shift. Row a is already selected, so this one click leaves both a
    // and b picked, in that order.
    const auto pickB = [this](Model& m) { m.modifierClick(idOf("b"), true, false); };
    // The act of a case returns text that goes in front of the described state; calls without a
    // useful answer use the comma operator to return an empty text.
    const std::vector<Case> cases = {
        {"Shift+Down picks the selected row and the next; the bar starts on Paste All", mixed,
         [](Model& m) { m.pickedItems().setBarFocus(SelectionBarControl::clear); },
         [](Model& m) { return m.extendSelection(1), ""; }, "b | picked a b | bar pasteAll"},
        {"Shift+Down then Shift+Up leaves the anchor alone",
         mixed,
         {},
         [](Model& m) {
             m.extendSelection(1);
             m.extendSelection(-1);
             return "";
         },
         "a | picked a"},
        {"Shift+Up from the first row appends the thumbnail above",
         mixed,
         {},
         [](Model& m) { return m.extendSelection(-1), ""; },
         "p2 | picked a p2 | bar pasteAll"},
        {"Shift+Left outside the strip does nothing",
         mixed,
         {},
         [&](Model& m) { return handled(m.extendSelectionHorizontally(-1)); },
         "not handled: a"},
        {"Shift+Right in the strip picks the next thumbnail", mixed, [this](Model& m) { m.click(idOf("p2")); },
         [&](Model& m) { return handled(m.extendSelectionHorizontally(1)); }, "p1 | picked p2 p1 | bar pasteAll"},
        {"Ctrl+click on a second row picks both",
         mixed,
         {},
         [&](Model& m) { return pickB(m), ""; },
         "b | picked a b | bar pasteAll | focusList"},
        {"Ctrl+click on the selected row picks it alone",
         mixed,
         {},
         [this](Model& m) { return m.modifierClick(idOf("a"), true, false), ""; },
         "a | picked a | focusList"},
        {"Ctrl+click on the only picked row changes nothing", mixed,
         [this](Model& m) { m.modifierClick(idOf("a"), true, false); },
         [this](Model& m) { return m.modifierClick(idOf("a"), true, false), ""; }, "a | picked a | focusList"},
        {"Ctrl+click on a picked row of several removes it", mixed,
         [this, pickB](Model& m) {
             // Now a, b and c are picked. Clicking b again takes it out of the set but leaves it
             // the selected row, hence "b | picked a c".
             pickB(m);
             m.modifierClick(idOf("c"), true, false);
         },
         [this](Model& m) { return m.modifierClick(idOf("b"), true, false), ""; },
         "b | picked a c | bar pasteAll | focusList"},
        {"Shift+click with nothing picked extends from the selected row",
         mixed,
         {},
         [this](Model& m) { return m.modifierClick(idOf("c"), false, true), ""; },
         "c | picked a b c | bar pasteAll | focusList"},
        {"Shift wins over Ctrl",
         mixed,
         {},
         [this](Model& m) { return m.modifierClick(idOf("c"), true, true), ""; },
         "c | picked a b c | bar pasteAll | focusList"},
        {"Right in the bar wraps from Paste All to Clear", mixed, pickB, [](Model& m) { return m.moveBarFocus(1), ""; },
         "b | picked a b | bar clear | said Clear selection, button"},
        {"with pasting off there is no Paste in Order and Paste All copies", mixed,
         [pickB](Model& m) {
             m.setPastingIsOff(true);
             pickB(m);
         },
         [](Model& m) {
             // The bar starts on Paste All. With Clear and Paste All left, the first step back
             // reaches Clear and the second wraps round to Paste All, announced as Copy All.
             m.moveBarFocus(-1);
             m.moveBarFocus(-1);
             return "";
         },
         "b | picked a b | bar pasteAll | said Clear selection, button | said Copy All, button"},
        {"a shared format family adds the Format control first", colours,
         [this](Model& m) { m.modifierClick(idOf("#0000FF"), true, false); },
         [](Model& m) { return m.moveBarFocus(1), ""; },
         "#0000FF | picked #FF0000 #0000FF | bar format | said Format HEX, adjustable with up and down arrows"},
        {"Return on Format does nothing", colours,
         [this](Model& m) {
             // Both colours must be picked first: the red one is on top and selected, and this
             // click adds the blue one, so they share a family and Format is shown.
             m.modifierClick(idOf("#0000FF"), true, false);
             m.pickedItems().setBarFocus(SelectionBarControl::format);
         },
         [](Model& m) { return m.pressBarFocus(), ""; }, "#0000FF | picked #FF0000 #0000FF | bar format"},
        {"Return on Clear empties the selection", mixed,
         [pickB](Model& m) {
             pickB(m);
             m.pickedItems().setBarFocus(SelectionBarControl::clear);
         },
         [](Model& m) { return m.pressBarFocus(), ""; }, "b"},
        {"Return on Paste in Order", mixed,
         [pickB](Model& m) {
             pickB(m);
             m.pickedItems().setBarFocus(SelectionBarControl::inOrder);
         },
         [](Model& m) { return m.pressBarFocus(), ""; }, "b | picked a b | bar inOrder | pasteInOrder a b original"},
        {"Return on Paste All pastes as Return is bound: plain", mixed,
         [this, pickB](Model& m) {
             // This outlives the case in the shared settings, so the loop restores the default
             // keys before each case.
             settings.setShortcut(ReturnShortcut::returnKey, PasteAction::plain);
             pickB(m);
         },
         [](Model& m) { return m.pressBarFocus(), ""; }, "b | picked a b | bar pasteAll | pasteAll a b plain"},
        {"a focus no longer shown presses Paste All", mixed,
         [pickB](Model& m) {
             pickB(m);
             // Texts a and b share no format family, so the bar shows no Format control although
             // the focus is set to it; the press then falls back to Paste All.
             m.pickedItems().setBarFocus(SelectionBarControl::format);
         },
         [](Model& m) { return m.pressBarFocus(), ""; }, "b | picked a b | bar format | pasteAll a b original"},
        {"Space shows Quick Look for the selected row",
         mixed,
         {},
         [](Model& m) { return m.toggleQuickLook(), ""; },
         "a | quick look"},
        {"Space with several picked never shows Quick Look", mixed, pickB,
         [](Model& m) { return m.toggleQuickLook(), ""; }, "b | picked a b | bar pasteAll"},
        {"Space while Quick Look is shown hides it", mixed,
         [pickB](Model& m) {
             m.setIsQuickLookShown(true);
             pickB(m);
         },
         [](Model& m) { return m.toggleQuickLook(), ""; }, "b | picked a b | bar pasteAll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history.clear();
        add(c.items);
        settings.restoreDefaultPasteKeys();
        makeModel();
        if (c.setup) c.setup(*model);
        // Lets delayed requests from the setup arrive now, so the clearing below catches them and
        // they do not show up in the result.
        time.advance(PopoverModel::blinkStep * 2);
        actions.calls.clear();
        announcer.posts.clear();
        // Kept in its own statement: the act must finish before describe() reads the model, and
        // the operands of + may be evaluated in either order.
        const std::string answered = c.act(*model);
        EXPECT_EQ(answered + describe(), c.expected);
    }
}

TEST_F(PopoverMultiSelectionTest, RowsDrawAsSelectedByMembershipOnlyWhileSeveralArePicked) {
    add({textItem("c"), textItem("b"), textItem("a")});
    PopoverModel& m = makeModel();
    m.setIsSearchFocused(true);
    EXPECT_FALSE(m.showsSelected(idOf("a"))) << "the empty focused search field shows no selection";
    m.setIsSearchFocused(false);
    EXPECT_TRUE(m.showsSelected(idOf("a")));
    // Picks the selected a along with c; b lies between them and stays unpicked, so each row is
    // judged by membership and not by range.
    m.modifierClick(idOf("c"), true, false);
    EXPECT_TRUE(m.pickedItems().contains(idOf("a")));
    EXPECT_TRUE(m.showsSelected(idOf("a")));
    EXPECT_FALSE(m.showsSelected(idOf("b")));
    EXPECT_TRUE(m.showsSelected(idOf("c")));
    // Takes a out again and leaves c as the lone picked item. One pick draws nothing, so drawing
    // goes back to the selected row, which is still a.
    m.modifierClick(idOf("a"), true, false);
    EXPECT_FALSE(m.pickedItems().contains(idOf("c"))) << "a single pick is no multi-selection";
    EXPECT_FALSE(m.showsSelected(idOf("c")));
    EXPECT_TRUE(m.showsSelected(idOf("a"))) << "the ordinary selection again";
}

}  // namespace
