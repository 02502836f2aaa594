// The model's observed state: which writes signal, the change rules of the query, the chips and the
// multi-selection, observers that write back, and the weak reach of the actions target.
#include "tests/app/base/popover/PopoverTesting.h"

#include <functional>

using namespace vanto;
using namespace vanto::testing;

namespace {

const std::string composed = "caf\u00E9";
const std::string decomposed = "cafe\u0301";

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
    const auto kindToken = [] { return SearchToken::kind(*SearchFilter::exactly("links")); };
    const InfoBubble bubble{QRectF(10, 20, 30, 40), InfoBubble::NotSavedCopy{true}};
    struct Case {
        const char* name;
        std::function<void(Model&)> setup;
        std::function<void(Model&)> act;
        std::vector<std::string> emitted;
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
             m.select(idOf("photo"));
             m.moveSelection(1);
         },
         [](Model& m) { m.setQuery("o"); },
         {"selectionChanged", "multiSelectionChanged", "queryChanged"},
         [this](Model& m) {
             EXPECT_EQ(m.selection().selectedID, std::nullopt);
             EXPECT_EQ(titleOf(m.selection().stripID), "photo");
         }},
        {"a new query with no row selected leaves the selection silent",
         [](Model& m) { m.setQuery("o"); },
         [](Model& m) { m.setQuery("ol"); },
         {"multiSelectionChanged", "queryChanged"}},
        {"equal chips",
         [&](Model& m) { m.setSearchTokens({kindToken()}); },
         [&](Model& m) { m.setSearchTokens({kindToken()}); },
         {}},
        {"removing the last chip in place resets the row like a new list",
         [&](Model& m) {
             m.setSearchTokens({kindToken()});
             m.select(idOf("newest"));
         },
         [](Model& m) { m.editSearchTokens([](auto& tokens) { tokens.pop_back(); }); },
         {"selectionChanged", "multiSelectionChanged", "searchTokensChanged"}},
        {"an in-place edit of the chips that changes nothing",
         {},
         [](Model& m) { m.editSearchTokens([](auto&) {}); },
         {"searchTokensChanged"}},
        {"one format choice rewritten in place",
         [this](Model& m) {
             m.setFormatChoices({{idOf("older"), "x"}});
         },
         [this](Model& m) { m.editFormatChoices([&](auto& choices) { choices[idOf("older")] = "x"; }); },
         {"formatChoicesChanged"}},
        {"an equal map of format choices",
         [this](Model& m) {
             m.setFormatChoices({{idOf("older"), "x"}});
         },
         [this](Model& m) {
             m.setFormatChoices({{idOf("older"), "x"}});
         },
         {}},
        {"empty removals over empty removals", {}, [](Model& m) { m.setLastRemovals({}); }, {"lastRemovalsChanged"}},
        {"a multi-selection that begins brings the bar focus back",
         [this](Model& m) {
             m.setMultiSelection(picked({"older"}));
             m.setBarFocus(SelectionBarControl::clear);
         },
         [this](Model& m) {
             m.setMultiSelection(picked({"older", "newest"}));
         },
         {"barFocusChanged", "multiSelectionChanged"},
         [](Model& m) { EXPECT_EQ(m.barFocus(), SelectionBarControl::pasteAll); }},
        {"a new query empties the multi-selection and leaves the bar focus",
         [this](Model& m) {
             m.setMultiSelection(picked({"older", "newest"}));
             m.setBarFocus(SelectionBarControl::clear);
         },
         [](Model& m) { m.setQuery("n"); },
         {"multiSelectionChanged", "queryChanged"},
         [](Model& m) {
             EXPECT_EQ(m.multiSelection().count(), 0u);
             EXPECT_EQ(m.barFocus(), SelectionBarControl::clear);
         }},
        {"the same bubble", [&](Model& m) { m.setInfoBubble(bubble); }, [&](Model& m) { m.setInfoBubble(bubble); }, {}},
        {"the same bubble a fraction of a pixel away",
         [&](Model& m) { m.setInfoBubble(bubble); },
         [&](Model& m) {
             m.setInfoBubble(InfoBubble{bubble.frame.translated(0.000001, 0), bubble.content});
         },
         {"infoBubbleChanged"}},
        {"an equal other manager",
         [](Model& m) {
             m.setOtherManager(RunningApplication{"a", "A", 7, 99});
         },
         [](Model& m) {
             m.setOtherManager(RunningApplication{"a", "A", 7, 99});
         },
         {}},
        {"no other manager any more",
         [](Model& m) {
             m.setOtherManager(RunningApplication{"a", "A", 7, 99});
         },
         [](Model& m) { m.setOtherManager(std::nullopt); },
         {"otherManagerChanged"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Model& m = makeModel();
        if (row.setup) row.setup(m);
        SignalLog log(m);
        row.act(m);
        EXPECT_EQ(log.take(), row.emitted);
        if (row.check) row.check(m);
    }
}

TEST_F(PopoverStateTest, ObserversSeeTheFinishedWriteAndMayWriteBack) {
    PopoverModel& m = *model;
    m.select(idOf("newest"));
    // A field that trims what it is given, and a view that reads the list while the query's rule runs.
    std::vector<std::string> seenBySelection;
    QObject::connect(&m, &PopoverModel::queryChanged, [&] {
        if (m.query().ends_with(' ')) m.setQuery(m.query().substr(0, m.query().size() - 1));
    });
    QObject::connect(&m, &PopoverModel::selectionChanged,
                     [&] { seenBySelection.push_back(m.query() + "|" + titleOf(m.currentSelection().selectedID)); });
    SignalLog log(m);

    m.setQuery("older ");

    EXPECT_EQ(m.query(), "older");
    EXPECT_EQ(seenBySelection, std::vector<std::string>{"older |newest"})
        << "while the first search is pending the browse list shows, with its own first row";
    EXPECT_EQ(log.take(), (std::vector<std::string>{"selectionChanged", "multiSelectionChanged",
                                                    "multiSelectionChanged", "queryChanged", "queryChanged"}));
    EXPECT_TRUE(m.settleSearch());
    runner.releaseAll();
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"older"});
    EXPECT_EQ(titleOf(m.currentSelection().selectedID), "older");
}

TEST_F(PopoverStateTest, FocusAreasHaveSpokenNames) {
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::search), "Search");
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::strip), "Images");
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::recent), "Recent items");
    EXPECT_EQ(PopoverModel::accessibilityName(PopoverModel::FocusArea::results), "Results");
}

TEST_F(PopoverStateTest, RequestsWithoutATargetAreDropped) {
    PopoverModel& m = *model;
    m.setActions(nullptr);
    m.click(idOf("older"));
    EXPECT_EQ(titleOf(m.currentSelection().selectedID), "older");
    EXPECT_EQ(m.focusArea(), PopoverModel::FocusArea::recent);

    auto target = std::make_unique<RecordingActions>();
    m.setActions(target.get());
    target.reset();
    EXPECT_EQ(m.actions(), nullptr) << "the model never keeps the controller alive";
    m.click(idOf("newest"));
    EXPECT_EQ(titleOf(m.currentSelection().selectedID), "newest");
}

TEST_F(PopoverStateTest, WorkOutlivingTheModelEndsWithoutEffect) {
    announcer.listening = true;
    history.setSearchIndex(SearchIndex(), history.version());
    PopoverModel& m = *model;
    m.setQuery("older");
    m.layout();
    ASSERT_EQ(runner.heldCount(), 1u);

    // A search and its slow flag still on their way.
    model.reset();
    runner.releaseAll();
    time.advance(Seconds(1));
    EXPECT_EQ(history.searchIndex().count(), 0u) << "a search of a gone model hands nothing back";

    // An announcement still on its way.
    PopoverModel& next = makeModel();
    next.setQuery("older");
    next.settleSearch();
    model.reset();
    time.advance(Seconds(1));
    EXPECT_TRUE(announcer.posts.empty());
}

}  // namespace
