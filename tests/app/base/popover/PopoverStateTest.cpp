// The model's observed state: which writes signal, the change rules of the query, the chips and the
// multi-selection, observers that write back, and the weak reach of the actions target.
#include "tests/app/base/popover/PopoverTesting.h"

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The same visible word in two Unicode forms: one code point for the accented letter, or a plain e
// followed by a combining accent. In UTF-8 they take 5 and 6 bytes, so a comparison of bytes would
// call them different.
const std::string composed = "caf\u00E9";
const std::string decomposed = "cafe\u0301";

// Fixture with two text rows, "newest" above "older", and one image in the strip. The tests bring
// a model into a known state, attach a SignalLog, make one write and compare the signals that came
// out. Other tests let the model or its actions target go away while something still refers to it.
class PopoverStateTest : public PopoverTest {
protected:
    PopoverStateTest() {
        add({imageItem("photo"), textItem("older"), textItem("newest")});
        makeModel();
    }

    MultiSelection picked(const std::vector<std::string>& titles) {
        MultiSelection selection;
        for (const std::string& title : titles) selection.include(idOf(title));
        return selection;
    }
};

TEST_F(PopoverStateTest, WritesSignalByTheirEqualityAndRunTheChangeRules) {
    using Model = PopoverModel;
    // Builds a new token on each call, so the cases with equal chips compare values and not one
    // shared object.
    const auto kindToken = [] { return SearchToken::kind(*SearchFilter::exactly("links")); };
    const InfoBubble bubble{QRectF(10, 20, 30, 40), InfoBubble::NotSavedCopy{true}};
    struct Case {
        const char* name;
        std::function<void(Model&)> setup;
        std::function<void(Model&)> act;
        std::vector<std::string> emitted;
        // Empty by default so that a row can leave it out. Like setup, it is tested before it is
        // called, because calling an empty std::function throws.
        std::function<void(Model&)> check = {};
    };
    const std::vector<Case> cases = {
        {"the query it already holds", [](Model& m) { m.setQuery("abc"); }, [](Model& m) { m.setQuery("abc"); }, {}},
        {"the decomposed form of the query it holds",
         [](Model& m) { m.setQuery(composed); },
         [](Model& m) { m.setQuery(decomposed); },
         {}},
        {"a new query drops the selected row but keeps the strip item",
         [this](Model& m) {
             // The photo is selected first and the move then goes down into the rows. That leaves
             // a strip item and a selected row side by side, so the case can show that the query
             // drops one and keeps the other.
             m.navigation().select(idOf("photo"));
             m.navigation().move(1);
         },
         [](Model& m) { m.setQuery("o"); },
         {"navigation.selectionChanged", "pickedItems.selectionChanged", "queryChanged"},
         [this](Model& m) {
             EXPECT_EQ(m.navigation().selection().selectedID, std::nullopt);
             EXPECT_EQ(titleOf(m.navigation().selection().stripID), "photo");
         }},
        {"a new query with no row selected leaves the selection silent",
         [](Model& m) { m.setQuery("o"); },
         [](Model& m) { m.setQuery("ol"); },
         {"pickedItems.selectionChanged", "queryChanged"}},
        {"equal chips",
         [&](Model& m) { m.setSearchTokens({kindToken()}); },
         [&](Model& m) { m.setSearchTokens({kindToken()}); },
         {}},
        {"removing the last chip in place resets the row like a new list",
         [&](Model& m) {
             m.setSearchTokens({kindToken()});
             // Selected after the chip is set, so that it is the removal of the chip that finds a
             // row to drop.
             m.navigation().select(idOf("newest"));
         },
         [](Model& m) { m.editSearchTokens([](auto& tokens) { tokens.pop_back(); }); },
         {"navigation.selectionChanged", "pickedItems.selectionChanged", "searchTokensChanged"}},
        {"an in-place edit of the chips that changes nothing",
         {},
         [](Model& m) { m.editSearchTokens([](auto&) {}); },
         {"searchTokensChanged"}},
        {"one format choice rewritten in place",
         [this](Model& m) {
             // The edit below stores the same "x" again and still signals: editing in place
             // announces itself without comparing, whereas setChoices() stays silent for an equal
             // map.
             m.itemFormats().setChoices({{idOf("older"), "x"}});
         },
         [this](Model& m) { m.itemFormats().edit([&](auto& choices) { choices[idOf("older")] = "x"; }); },
         {"itemFormats.choicesChanged"}},
        {"an equal map of format choices",
         [this](Model& m) {
             m.itemFormats().setChoices({{idOf("older"), "x"}});
         },
         [this](Model& m) {
             m.itemFormats().setChoices({{idOf("older"), "x"}});
         },
         {}},
        {"empty removals over empty removals",
         {},
         [](Model& m) { m.undoOffer().setRemovals({}); },
         {"undoOffer.removalsChanged"}},
        {"a multi-selection that begins brings the bar focus back",
         [this](Model& m) {
             // One picked item is not yet a multi-selection, so the focus can be put on the clear
             // control. Going from one item to two is what moves it back to pasteAll.
             m.pickedItems().set(picked({"older"}));
             m.pickedItems().setBarFocus(SelectionBarControl::clear);
         },
         [this](Model& m) {
             m.pickedItems().set(picked({"older", "newest"}));
         },
         {"pickedItems.barFocusChanged", "pickedItems.selectionChanged"},
         [](Model& m) { EXPECT_EQ(m.pickedItems().barFocus(), SelectionBarControl::pasteAll); }},
        {"a new query empties the multi-selection and leaves the bar focus",
         [this](Model& m) {
             // Here the selection goes from two items to none. Only the beginning of a
             // multi-selection resets the bar focus, so it stays on the clear control.
             m.pickedItems().set(picked({"older", "newest"}));
             m.pickedItems().setBarFocus(SelectionBarControl::clear);
         },
         [](Model& m) { m.setQuery("n"); },
         {"pickedItems.selectionChanged", "queryChanged"},
         [](Model& m) {
             EXPECT_EQ(m.pickedItems().selection().count(), 0u);
             EXPECT_EQ(m.pickedItems().barFocus(), SelectionBarControl::clear);
         }},
        {"the same bubble", [&](Model& m) { m.setInfoBubble(bubble); }, [&](Model& m) { m.setInfoBubble(bubble); }, {}},
        {"the same bubble a fraction of a pixel away",
         [&](Model& m) { m.setInfoBubble(bubble); },
         [&](Model& m) {
             // The left edge moves from 10 to 10.000001. Even so small a shift counts as a change
             // and signals, so the frame is not compared with a tolerance of that size.
             m.setInfoBubble(InfoBubble{bubble.frame.translated(0.000001, 0), bubble.content});
         },
         {"infoBubbleChanged"}},
        {"an equal other manager",
         [](Model& m) {
             // The two values are built separately from the same fields, so silence here means
             // that they are compared by content.
             m.otherManagerNotice().setManager(RunningApplication{"a", "A", 7, 99});
         },
         [](Model& m) {
             m.otherManagerNotice().setManager(RunningApplication{"a", "A", 7, 99});
         },
         {}},
        {"no other manager any more",
         [](Model& m) {
             m.otherManagerNotice().setManager(RunningApplication{"a", "A", 7, 99});
         },
         [](Model& m) { m.otherManagerNotice().setManager(std::nullopt); },
         {"otherManagerNotice.managerChanged"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new model for each row keeps queries, chips and picks from leaking into the next one.
        Model& m = makeModel();
        if (row.setup) row.setup(m);
        // Attached after the setup, so that only the signals of the act are recorded.
        SignalLog log(m);
        row.act(m);
        EXPECT_EQ(log.take(), row.emitted);
        if (row.check) row.check(m);
    }
}

TEST_F(PopoverStateTest, ObserversSeeTheFinishedWriteAndMayWriteBack) {
    PopoverModel& m = *model;
    m.navigation().select(idOf("newest"));
    // A field that trims what it is given, and a view that reads the list while the query's rule runs.
    std::vector<std::string> seenBySelection;
    QObject::connect(&m, &PopoverModel::queryChanged, [&] {
        // This writes the query from inside its own change signal. The inner write calls the
        // handler again, which finds "older" without a trailing space and stops, so the recursion
        // ends after one round.
        if (m.query().ends_with(' ')) m.setQuery(m.query().substr(0, m.query().size() - 1));
    });
    QObject::connect(&m.navigation(), &ListNavigation::selectionChanged, [&] {
        // Reading the query and the current row here shows what an observer sees in the middle of
        // the change: the new text is already stored when the selection signals.
        seenBySelection.push_back(m.query() + "|" + titleOf(m.navigation().current().selectedID));
    });
    SignalLog log(m);

    m.setQuery("older ");

    EXPECT_EQ(m.query(), "older");
    EXPECT_EQ(seenBySelection, std::vector<std::string>{"older |newest"})
        << "while the first search is pending the browse list shows, with its own first row";
    // Two writes took place, "older " and the trimmed "older", so the picks and the query signal
    // twice. The navigation signals once, because the inner write finds the row already dropped.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"navigation.selectionChanged", "pickedItems.selectionChanged",
                                                    "pickedItems.selectionChanged", "queryChanged", "queryChanged"}));
    EXPECT_TRUE(m.layoutSearch().settle());
    // Anything still held for the earlier text is now late and must leave the settled list as it
    // is.
    runner.releaseAll();
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"older"});
    EXPECT_EQ(titleOf(m.navigation().current().selectedID), "older");
}

TEST_F(PopoverStateTest, FocusAreasHaveSpokenNames) {
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::search), "Search");
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::strip), "Images");
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::recent), "Recent items");
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::results), "Results");
}

TEST_F(PopoverStateTest, RequestsWithoutATargetAreDropped) {
    PopoverModel& m = *model;
    // The click still selects the row and moves the focus area. Those belong to the model; only
    // the request to the target is dropped.
    m.setActions(nullptr);
    m.click(idOf("older"));
    EXPECT_EQ(titleOf(m.navigation().current().selectedID), "older");
    EXPECT_EQ(m.navigation().focusArea(), PopoverModel::FocusArea::recent);

    auto target = std::make_unique<RecordingActions>();
    m.setActions(target.get());
    // The target is destroyed without telling the model. The model has to notice by itself, or the
    // click that follows would call into a deleted object.
    target.reset();
    EXPECT_EQ(m.actions(), nullptr) << "the model never keeps the controller alive";
    m.click(idOf("newest"));
    EXPECT_EQ(titleOf(m.navigation().current().selectedID), "newest");
}

TEST_F(PopoverStateTest, WorkOutlivingTheModelEndsWithoutEffect) {
    // Listening from the start, because the second half of the test needs an announcement that is
    // really scheduled.
    announcer.listening = true;
    // Emptied so that an index handed back by the orphaned search would show up as a count above
    // 0.
    history.setSearchIndex(SearchIndex(), history.version());
    PopoverModel& m = *model;
    m.setQuery("older");
    m.layoutSearch().layout();
    ASSERT_EQ(runner.heldCount(), 1u);

    // A search and its slow flag still on their way.
    model.reset();
    runner.releaseAll();
    // One second is longer than the slow flag needs to come on, so its timer would fire here on
    // the destroyed model.
    time.advance(Seconds(1));
    EXPECT_EQ(history.searchIndex().count(), 0u) << "a search of a gone model hands nothing back";

    // An announcement still on its way.
    PopoverModel& next = makeModel();
    next.setQuery("older");
    // Settling installs the result and schedules its announcement. The model is destroyed before
    // the delay has passed, and the second that follows would be enough for the text to be spoken.
    next.layoutSearch().settle();
    model.reset();
    time.advance(Seconds(1));
    EXPECT_TRUE(announcer.posts.empty());
}

}  // namespace
