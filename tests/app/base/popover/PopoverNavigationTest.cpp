// Moving the selection and keyboard focus through the panel.
#include "tests/app/base/popover/PopoverTesting.h"

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

using Area = PopoverModel::FocusArea;

// Moves the selection and keyboard focus through the search field, the thumbnail strip and the
// list rows, and compares a short text of where they ended up and what was requested. Rows and
// thumbnails appear newest first, so the item added last is on top. The history is filled before
// makeModel(), and searches are settled before a case acts. The table covers single actions at the
// borders; the tests after it follow longer walks, where each step starts from the position left
// by the one before, and then held keys and the open and reveal titles.
std::vector<ClipItem> texts(int count) {
    std::vector<ClipItem> items;
    // The highest number is added last and so becomes the top row: texts(3) shows t2, t1, t0.
    for (int i = 0; i < count; ++i) items.push_back(textItem("t" + std::to_string(i)));
    return items;
}

std::vector<ClipItem> operator+(std::vector<ClipItem> a, const std::vector<ClipItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PopoverNavigationTest : public PopoverTest {
protected:
    // Focus area, selected item, picked count and the requests made, e.g. "strip b | focusList".
    std::string describe() {
        // Indexed by the numeric value of FocusArea, so the names must stay in the enum's order.
        static const char* names[] = {"search", "strip", "recent", "results"};
        std::string out = std::string(names[static_cast<int>(model->navigation().focusArea())]) + " " +
                          titleOf(model->navigation().current().selectedID);
        if (model->pickedItems().selection().count() > 0)
            out += " picked " + std::to_string(model->pickedItems().selection().count());
        for (const std::string& call : actions.names()) out += " | " + call;
        return out;
    }

    void search(const std::string& query) {
        model->setQuery(query);
        // The query's results have to be in place before a case moves the focus, since the areas
        // on offer depend on them.
        model->layoutSearch().settle();
    }
};

TEST_F(PopoverNavigationTest, EdgeCases) {
    const std::vector<ClipItem> media = {imageItem("a"), imageItem("b"), textItem("t")};
    struct Case {
        const char* name;
        std::vector<ClipItem> items;
        // Arranges the model; the requests it makes are forgotten.
        std::function<void(PopoverModel&)> setup;
        // Acts and adds what the act answered, if anything.
        std::function<std::string(PopoverModel&)> act;
        std::string expected;
    };
    const auto open = [](PopoverModel& m) { return std::string(m.openSelection() ? "opened" : "not opened"); };
    const auto step = [](PopoverModel& m) { return std::string(m.stepHorizontally(1) ? "stepped" : "not stepped"); };
    // A page from the strip counts eight rows. With ten texts the rows run from t9 to t0: the
    // eighth from the top is t2, the eighth from the end t7. With three, the count stops at the
    // last row t0 or the first row t2. One more text than recentLimit pushes t0 off the list, so
    // clicking it leaves the top row selected.
    const std::vector<Case> cases = {
        {"Tab with only the search field wraps onto it and asks for it again",
         {},
         {},
         [](PopoverModel& m) { return m.advanceFocusArea(true), ""; },
         "search none | focusSearchField"},
        {"Tab from the search field enters the strip at its first thumbnail",
         media,
         {},
         [](PopoverModel& m) { return m.advanceFocusArea(true), ""; },
         "strip b | focusList"},
        {"Shift-Tab from the search field goes to the last area",
         media,
         {},
         [](PopoverModel& m) { return m.advanceFocusArea(false), ""; },
         "recent t | focusList"},
        {"Tab from an area no longer offered goes to the second area", texts(2),
         [this](PopoverModel& m) {
             // The click puts the focus on the recent list, which the search then replaces with
             // results. The model is left in an area that is no longer on offer, and t1 is the
             // first result.
             m.click(idOf("t0"));
             search("t");
         },
         [](PopoverModel& m) { return m.advanceFocusArea(true), ""; }, "results t1 | focusList"},
        {"Shift-Tab from it goes to the last", texts(2),
         [this](PopoverModel& m) {
             m.click(idOf("t0"));
             search("t");
         },
         [](PopoverModel& m) { return m.advanceFocusArea(false), ""; }, "results t1 | focusList"},
        {"Tab from it with no results left stays in the search field", texts(2),
         [this](PopoverModel& m) {
             m.click(idOf("t0"));
             search("zz");
         },
         [](PopoverModel& m) { return m.advanceFocusArea(true), ""; }, "search none | focusSearchField"},
        {"Page Down from a thumbnail selects the eighth row", std::vector{imageItem("a")} + texts(10),
         [this](PopoverModel& m) { m.click(idOf("a")); }, [](PopoverModel& m) { return m.movePage(true), ""; },
         "recent t2"},
        {"Page Down from a thumbnail over fewer rows selects the last", std::vector{imageItem("a")} + texts(3),
         [this](PopoverModel& m) { m.click(idOf("a")); }, [](PopoverModel& m) { return m.movePage(true), ""; },
         "recent t0"},
        {"Page Up from a thumbnail selects the eighth row from the end", std::vector{imageItem("a")} + texts(10),
         [this](PopoverModel& m) { m.click(idOf("a")); }, [](PopoverModel& m) { return m.movePage(false), ""; },
         "recent t7"},
        {"Page Up from a thumbnail over fewer rows selects the first", std::vector{imageItem("a")} + texts(3),
         [this](PopoverModel& m) { m.click(idOf("a")); }, [](PopoverModel& m) { return m.movePage(false), ""; },
         "recent t2"},
        {"Select all in the strip picks every thumbnail and selects the last",
         std::vector{imageItem("a"), imageItem("b"), imageItem("c")} + texts(2),
         [this](PopoverModel& m) { m.click(idOf("b")); }, [](PopoverModel& m) { return m.selectAll(), ""; },
         "strip a picked 3"},
        {"Open on a text item does nothing", texts(1), [this](PopoverModel& m) { m.click(idOf("t0")); }, open,
         "recent t0: not opened"},
        {"Open while the empty search field holds focus does nothing",
         {linkItem("https://example.com/")},
         [](PopoverModel& m) { m.setIsSearchFocused(true); },
         open,
         "search example.com: not opened"},
        {"Open on a link asks for it",
         {linkItem("https://example.com/")},
         {},
         open,
         "search example.com | open example.com: opened"},
        {"Clicking an item that no area shows focuses the recent list",
         texts(PopoverLayout::recentLimit + 1),
         {},
         [this](PopoverModel& m) { return m.click(idOf("t0")), ""; },
         "recent t50 | focusList"},
        {"Right on a row with paste formats steps its format",
         {colorItem("#FF0000")},
         [this](PopoverModel& m) { m.click(idOf("#FF0000")); },
         step,
         "recent #FF0000: stepped"},
        {"Right on a row without paste formats is left to the field", texts(1),
         [this](PopoverModel& m) { m.click(idOf("t0")); }, step, "recent t0: not stepped"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        history.clear();
        add(row.items);
        PopoverModel& m = makeModel();
        if (row.setup) row.setup(m);
        actions.calls.clear();
        // The act runs in its own statement so that describe() sees its outcome; inside one +
        // expression the order of the two would be open.
        const std::string answer = row.act(m);
        EXPECT_EQ(describe() + (answer.empty() ? "" : ": " + answer), row.expected);
    }
}

TEST_F(PopoverNavigationTest, MovingThroughRowsAndTheStrip) {
    add(std::vector{imageItem("a"), imageItem("b")} + texts(3));
    PopoverModel& m = makeModel();
    m.navigation().focusSelection();
    EXPECT_EQ(describe(), "recent t2") << "opening focuses the area of the first selection";

    m.navigation().move(1);
    m.navigation().move(5);
    EXPECT_EQ(describe(), "recent t0") << "clamped at the last row";
    // Three up from the third row is one above the first, which leads to the strip and its first
    // thumbnail.
    m.navigation().move(-3);
    EXPECT_EQ(describe(), "strip b") << "above the first row into the strip";
    m.stepHorizontally(1);
    EXPECT_EQ(describe(), "strip a");
    // Leaving the strip goes to the first row t2, not to the row left earlier, while the strip
    // remembers a for the way back.
    m.navigation().move(1);
    EXPECT_EQ(describe(), "recent t2");
    m.navigation().move(-1);
    EXPECT_EQ(describe(), "strip a") << "back to the remembered thumbnail";
    m.jumpToEnd(false);
    EXPECT_EQ(describe(), "strip b") << "ends of the strip while in it";
    m.navigation().move(1);
    m.jumpToEnd(true);
    EXPECT_EQ(describe(), "recent t0");
}

TEST_F(PopoverNavigationTest, TheSearchFieldKeepsFocusUntilLeftDownwards) {
    add(std::vector{imageItem("a"), imageItem("b")} + texts(2));
    PopoverModel& m = makeModel();
    m.setIsSearchFocused(true);
    EXPECT_FALSE(m.hasVisibleSelection());
    // Row t1 is selected from the start although the focused field hides it, so one step down
    // gives t0.
    m.navigation().move(1);
    EXPECT_EQ(describe(), "search t0") << "selecting never takes focus from the search field";

    // Two up from the second row reaches the strip at b, the sideways step goes to a, and the step
    // down returns to the rows. enterList() then takes the focus out of the field and goes to a,
    // because the strip is preferred over the rows when there is one.
    m.navigation().move(-2);
    m.stepHorizontally(1);
    m.navigation().move(1);
    m.navigation().enterList();
    EXPECT_EQ(describe(), "strip a") << "Down from the field returns to the remembered thumbnail";

    history.clear();
    add(texts(2));
    PopoverModel& plain = makeModel();
    plain.navigation().enterList();
    EXPECT_EQ(describe(), "recent t1") << "without a strip, the first row";
}

TEST_F(PopoverNavigationTest, HeldKeysAndShortcutHints) {
    PopoverModel& m = makeModel();
    // Hints and the held command key move together: turning hints on sets the key, and turning
    // them off clears it.
    m.setShowsShortcutHints(true);
    EXPECT_EQ(m.heldKey(), PopoverModel::HeldKey::command);
    m.setShowsShortcutHints(false);
    EXPECT_EQ(m.heldKey(), std::nullopt);
    m.setHeldKey(PopoverModel::HeldKey::shift);
    // Turning hints off clears the command key alone; a held Shift survives.
    m.setShowsShortcutHints(false);
    EXPECT_EQ(m.heldKey(), PopoverModel::HeldKey::shift);
    EXPECT_FALSE(m.showsShortcutHints());
}

TEST_F(PopoverNavigationTest, OpenAndRevealTitles) {
    const ClipItem link = linkItem("https://example.com/");
    ClipItem file = imageItem("scan.png");
    // The test does not create this path, so the title and canReveal() depend on the URL being
    // set, not on the file being there.
    file.content.asMedia()->fileURL = URL::fileURL("/home/user/scan.png");
    const ClipItem unsaved = imageItem("photo");
    EXPECT_EQ(PopoverModel::openTitle(link), "Open Link");
    EXPECT_EQ(PopoverModel::openTitle(file), "Open");
    EXPECT_EQ(PopoverModel::openTitle(unsaved), "Save and Open in Viewer");
    EXPECT_EQ(PopoverModel::openTitle(textItem("t")), "Open");
    EXPECT_TRUE(PopoverModel::canReveal(file));
    EXPECT_FALSE(PopoverModel::canReveal(unsaved));
    EXPECT_FALSE(PopoverModel::canOpen(textItem("t")));

    add({file});
    PopoverModel& m = makeModel();
    m.click(idOf("scan.png"));
    EXPECT_TRUE(m.revealSelection());
    // back() is used since the click has already recorded a request of its own, focusList.
    EXPECT_EQ(actions.names().back(), "showInFinder scan.png");
}

}  // namespace
