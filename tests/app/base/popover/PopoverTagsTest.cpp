// Chips in the search field: suggestions for the tag at the caret, turning tags into chips, and Escape in layers.
#include "tests/app/base/popover/PopoverTesting.h"

#include "core/text/Utf8.h"

using namespace vanto;
using namespace vanto::testing;

namespace {

// Takes the item by value and returns the changed copy, so it can wrap the item builders inside a
// list. The name is what the application tags are made from: "Slackbot" is offered as @slackbot.
ClipItem from(ClipItem item, const std::string& app) {
    item.sourceAppName = app;
    item.sourceBundleID = "org.example." + app;
    return item;
}

// Fixture with all four kinds of item, and with two items from Slackbot against one from Slack, so
// that the order by item count differs from the order of the names. type() plays the part of the
// search field, while suggestions() and field() turn the model's state into short strings to
// compare.
class PopoverTagsTest : public PopoverTest {
protected:
    PopoverTagsTest() {
        add({from(textItem("hello b"), "Slack"), from(linkItem("https://example.com/"), "Slackbot"),
             from(linkItem("https://vanto.app/"), "Slackbot"), colorItem("#FF0000"), imageItem("photo"),
             textItem("hello a")});
        makeModel();
    }

    // Types the text with the caret at its end (or at `caret`, in UTF-16 units), as the search field reports it.
    void type(const std::string& text, std::optional<int> caret = std::nullopt) {
        // Cleared first, so that a caret shown by field() was asked for by this text and not by an
        // earlier one.
        model->setPendingCaretLocation(std::nullopt);
        model->setQuery(text);
        const int at = caret.value_or(static_cast<int>(Utf8::utf16Length(text)));
        // A finished tag becomes a chip before the suggestions are worked out, so they are based
        // on the text that is left.
        model->absorbFinishedTag(at);
        model->tagSuggestions().update(at);
    }

    // The suggestions shown, the highlighted one in brackets: "#images [#links] #colors".
    std::string suggestions() const {
        if (!model->tagSuggestions().isShowing()) return "none";
        std::string out(1, model->tagSuggestions().trigger());
        for (std::size_t i = 0; i < model->tagSuggestions().suggestions().size(); ++i) {
            const std::string tag = model->tagSuggestions().suggestions()[i].token.tag();
            out += " " + (static_cast<int>(i) == model->tagSuggestions().highlighted() ? "[" + tag + "]" : tag);
        }
        return out;
    }

    // The query, the caret it asks for, and the chips: "foo bar| #links".
    std::string field() const {
        std::string out = model->query();
        // The caret counts UTF-16 units and the string holds UTF-8 bytes, so the position has to
        // be converted. The mark goes in before the chips are appended.
        if (model->pendingCaretLocation()) out.insert(Utf8::utf8Offset(out, *model->pendingCaretLocation()), "|");
        for (const SearchToken& token : model->searchTokens()) out += " " + token.tag();
        return out;
    }
};

TEST_F(PopoverTagsTest, SuggestionsFollowTheTagAtTheCaret) {
    struct Case {
        const char* name;
        std::string query;
        // Left empty, the caret stands at the end of the query.
        std::optional<int> caret;
        std::string expected;
        std::string textBeforeTag = "";
    };
    // Carets are in UTF-16 units. In "#lin x" caret 2 leaves only "#l" to match. The emoji takes
    // two units, so with the space and "#l" after it the caret ends at 2 + 1 + 2 = 5; in the row
    // where the emoji follows "#l", caret 3 falls between its two halves.
    const std::vector<Case> cases = {
        {"a # after a space offers the kinds in the history",
         "hello #",
         {},
         "# [#images] #links #colors #text",
         "hello "},
        {"letters narrow them", "#l", {}, "# [#links]"},
        {"an application tag offers the applications, most items first", "@sl", {}, "@ [@slackbot] @slack"},
        {"a tag typed in full highlights the suggestion it names", "@slack", {}, "@ @slackbot [@slack]"},
        {"the caret inside the tag word counts the letters before it", "#lin x", 2, "# [#links]"},
        {"a # inside a word offers nothing", "mail#l", {}, "none"},
        {"a caret after white space offers nothing", "#zz ", {}, "none"},
        {"an emoji before the tag counts as two units", "\U0001F600 #l", 5, "# [#links]", "\U0001F600 "},
        {"a caret inside an emoji is no position", "#l\U0001F600", 3, "none"},
        {"a caret past the end is no position", "#l", 3, "none"},
        // The empty list would say nothing was copied; the no-results state tells what happened instead.
        {"a tag that matches nothing offers no list", "#secret", {}, "none"},
        {"an application tag that matches nothing offers no list", "@zz", {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the text and chips of the row before, so that the rows do not depend on their
        // order.
        model->clearSearch();
        type(c.query, c.caret);
        EXPECT_EQ(suggestions(), c.expected);
        EXPECT_EQ(model->tagSuggestions().textBeforeTag(), c.textBeforeTag);
    }
}

// Thirty applications in a 620-high panel: the first 23 in the list's order, and the keyboard wraps among them.
TEST_F(PopoverTest, OnlyTheSuggestionsThePanelShowsAreOffered) {
    std::vector<ClipItem> items;
    // Application n gets n + 1 items, from 1 for App0 to 30 for App29. No two counts are equal,
    // which makes the order by item count unambiguous.
    for (int app = 0; app < 30; ++app)
        for (int copy = 0; copy <= app; ++copy) {
            ClipItem item = textItem("copy " + std::to_string(app) + "." + std::to_string(copy));
            item.sourceAppName = "App" + std::to_string(app);
            item.sourceBundleID = "org.example.app" + std::to_string(app);
            items.push_back(std::move(item));
        }
    add(std::move(items));
    Placement placement;
    placement.maxHeight = 620;
    // A model of its own, because the fixture's would not have this placement; it shares the
    // fixture's history and services.
    PopoverModel tall(history, settings, placement,
                      PopoverModel::Services{time, announcer, runner, time, beeper, otherManagers, temporaryFiles});
    tall.setQuery("@");
    tall.tagSuggestions().update(1);
    ASSERT_EQ(tall.tagSuggestions().suggestions().size(), 23u);
    // Most items first: App29 with 30 copies down to App7 with 8.
    EXPECT_EQ(tall.tagSuggestions().suggestions().front().token.displayName(), "App29");
    EXPECT_EQ(tall.tagSuggestions().suggestions().back().token.displayName(), "App7");
    // Moving up from the first suggestion lands on index 22, the last one offered, and not on
    // index 29 of the full set of applications.
    tall.tagSuggestions().moveHighlight(-1);
    EXPECT_EQ(tall.tagSuggestions().highlighted(), 22);
}

// With nothing of the sort in the history, the list stays open with its empty line, whatever was typed.
TEST_F(PopoverTest, AnEmptyHistoryKeepsTheEmptySuggestionList) {
    // The base fixture adds no items, so there is no kind or application to offer. In a filled
    // history a tag without a match closes the list instead.
    makeModel();
    for (const std::string query : {"#", "#sec", "@zz"}) {
        model->setQuery(query);
        // The byte count serves as the caret because these queries are plain ASCII, one UTF-16
        // unit per byte.
        model->tagSuggestions().update(static_cast<int>(query.size()));
        EXPECT_TRUE(model->tagSuggestions().isShowing()) << query;
        EXPECT_TRUE(model->tagSuggestions().suggestions().empty()) << query;
    }
}

TEST_F(PopoverTagsTest, TheHighlightWrapsSpeaksAndSurvivesCaretMoves) {
    type("#");
    // Up from the first entry wraps to the last, and the step down after it wraps back to the
    // first.
    model->tagSuggestions().moveHighlight(-1);
    EXPECT_EQ(suggestions(), "# #images #links #colors [#text]");
    model->tagSuggestions().moveHighlight(1);
    EXPECT_EQ(suggestions(), "# [#images] #links #colors #text");
    model->tagSuggestions().moveHighlight(2);
    // The update recomputes the suggestions for the same text. They come out equal, so the
    // highlight stays on the third.
    model->tagSuggestions().update(1);
    EXPECT_EQ(suggestions(), "# #images #links [#colors] #text") << "the same suggestions keep their highlight";
    // Three texts for three moves: the update says nothing, and the move by two speaks only the
    // entry it lands on.
    EXPECT_EQ(announcer.texts(),
              (std::vector<QString>{"Text, #text, 2 items", "Images, #images, 1 items", "Colors, #colors, 1 items"}));
    type("#l");
    EXPECT_EQ(suggestions(), "# [#links]") << "other suggestions start from the top";
}

TEST_F(PopoverTagsTest, AcceptingASuggestionReplacesTheTagWithAChip) {
    // Caret 7 stands right behind "#li": four units for "foo " and three for the tag.
    type("foo #li bar", 7);
    ASSERT_EQ(suggestions(), "# [#links]");
    EXPECT_TRUE(model->acceptTagSuggestion());
    // The space after the tag goes with it, so "foo " and "bar" are not left two spaces apart. The
    // caret is asked to stand at 4, where the tag began.
    EXPECT_EQ(field(), "foo |bar #links");
    EXPECT_EQ(suggestions(), "none");
    EXPECT_EQ(actions.names(), std::vector<std::string>{"focusSearchField"});

    // Clicking a suggestion that is already a chip adds no second one, but still says so.
    type("foo #", 5);
    // Passed in directly, as a click does, so the highlighted suggestion plays no part.
    const SearchSuggestion links{SearchToken::kind(*SearchFilter::exactly("links")), 2};
    EXPECT_TRUE(model->acceptTagSuggestion(links));
    EXPECT_EQ(field(), "foo | #links");
    EXPECT_EQ(announcer.texts(), (std::vector<QString>{"Filter added: Links", "Filter added: Links"}));

    EXPECT_FALSE(model->acceptTagSuggestion()) << "nothing shown, nothing to accept";
}

TEST_F(PopoverTagsTest, ACompleteTagFollowedByASpaceBecomesAChip) {
    type("see #links ");
    EXPECT_EQ(field(), "see | #links");
    // Only the word just before the caret is turned into a chip. The first "#links" stays as text,
    // and the second is removed although its chip already exists from the line before.
    type("see #links again #links ");
    EXPECT_EQ(field(), "see #links again | #links") << "no second chip";
    type("see #nothing ");
    // Of the two spaces before the chip, one is the query's own and the other is added by field().
    // No caret mark appears, because nothing was rewritten.
    EXPECT_EQ(field(), "see #nothing  #links") << "a word that names nothing stays text";
    type("@slackbot ");
    EXPECT_EQ(field(), "| #links @slackbot");
    // The repeated "#links" is announced as well, while "#nothing" says nothing.
    EXPECT_EQ(announcer.texts(),
              (std::vector<QString>{"Filter added: Links", "Filter added: Links", "Filter added: Slackbot"}));
}

TEST_F(PopoverTagsTest, EscapeKeepsTheSuggestionsHiddenUntilTheTextChanges) {
    type("#l");
    ASSERT_EQ(suggestions(), "# [#links]");
    EXPECT_TRUE(model->escape());
    EXPECT_EQ(suggestions(), "none");
    model->tagSuggestions().update(1);
    EXPECT_EQ(suggestions(), "none") << "a caret move alone";
    type("#li");
    EXPECT_EQ(suggestions(), "# [#links]");
}

TEST_F(PopoverTagsTest, EscapeUndoesOneLayerAtATime) {
    PopoverModel& m = *model;
    // The state is built from the bottom up. The query has to come before the picks, since a new
    // query empties the multi-selection.
    m.setSearchTokens({SearchToken::kind(*SearchFilter::exactly("text"))});
    m.setQuery("hello");
    ASSERT_TRUE(m.layoutSearch().settle());
    m.modifierClick(idOf("hello b"), true, false);
    ASSERT_TRUE(m.pickedItems().isActive());
    // Set by hand, because the query "hello" contains no tag that would open the list.
    m.tagSuggestions().setSuggestions({{SearchToken::kind(*SearchFilter::exactly("links")), 2}});
    m.tagSuggestions().setIsShowing(true);
    m.setIsQuickLookShown(true);
    m.toggleShortcutOverlay();

    const auto layers = [&] {
        // Listed in the order in which Escape undoes them. The query and the chips form one layer
        // and go together.
        return std::vector<bool>{m.isShortcutOverlayShown(), m.pickedItems().selection().count() > 0,
                                 m.tagSuggestions().isShowing(), m.isQuickLookShown(),
                                 !m.query().empty() || !m.searchTokens().empty()};
    };
    EXPECT_EQ(layers(), std::vector<bool>(5, true));
    for (std::size_t undone = 1; undone <= 5; ++undone) {
        SCOPED_TRACE(undone);
        EXPECT_TRUE(m.escape());
        std::vector<bool> expected(5, true);
        // After two presses, for example, the first two layers are off and the other three still
        // on. Comparing all five catches a press that undoes too much as well as one that undoes
        // too little.
        std::fill(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(undone), false);
        EXPECT_EQ(layers(), expected);
    }
    EXPECT_FALSE(m.escape()) << "nothing left: the panel closes";
}

TEST_F(PopoverTagsTest, EscapeClearsASinglePick) {
    model->modifierClick(idOf("hello a"), true, false);
    // A single pick is below a multi-selection but still gives Escape something to undo, so the
    // press is used up here and does not close the panel.
    ASSERT_EQ(model->pickedItems().selection().count(), 1u);
    EXPECT_TRUE(model->escape());
    EXPECT_EQ(model->pickedItems().selection().count(), 0u);
}

TEST_F(PopoverTagsTest, ChipsAreRemovedLastFirst) {
    EXPECT_FALSE(model->removeLastToken());
    type("#links ");
    type("@slack ");
    // Attached after both chips were made, so it counts only the removals.
    QSignalSpy tokens(model.get(), &PopoverModel::searchTokensChanged);
    EXPECT_TRUE(model->removeLastToken());
    EXPECT_EQ(field(), "| #links");
    // No such chip exists. The call still signals and announces a removal, which makes the count 2
    // together with the removal before it.
    model->removeToken(SearchToken::kind(*SearchFilter::exactly("images")));
    EXPECT_EQ(tokens.count(), 2) << "a removal of no chip still tells observers";
    EXPECT_EQ(announcer.texts().back(), "Filter removed: Images");
    model->clearSearch();
    // An empty query with the caret asked for at 0, and no chips.
    EXPECT_EQ(field(), "|");
}

TEST_F(PopoverTagsTest, ShowingTheShortcutOverlayRetiresTheTip) {
    QSignalSpy shown(model.get(), &PopoverModel::isShortcutOverlayShownChanged);
    model->toggleShortcutOverlay();
    EXPECT_EQ(settings.shortcutTipOpensLeft(), 0);
    // Set back to 3 so that hiding the overlay can be told apart from showing it: only showing
    // sets the count to 0.
    settings.setShortcutTipOpensLeft(3);
    model->toggleShortcutOverlay();
    EXPECT_FALSE(model->isShortcutOverlayShown());
    EXPECT_EQ(settings.shortcutTipOpensLeft(), 3);
    EXPECT_EQ(shown.count(), 2);
}

TEST_F(PopoverTagsTest, TheTopOfTheListIsTheStripWhileBrowsingAndTheFirstRowWhileSearching) {
    PopoverModel& m = *model;
    // While browsing, the strip lies above the rows, so even the first row is not the top;
    // selecting the photo is.
    EXPECT_FALSE(m.navigation().isAtTop()) << "a row under the strip";
    m.click(idOf("photo"));
    EXPECT_TRUE(m.navigation().isAtTop());
    m.setQuery("hello");
    ASSERT_TRUE(m.layoutSearch().settle());
    // While searching, the first match is the top. "hello" matches two rows, so the move down by
    // one leaves it.
    EXPECT_TRUE(m.navigation().isAtTop());
    m.navigation().move(1);
    EXPECT_FALSE(m.navigation().isAtTop());
    m.setQuery("nothing like it");
    ASSERT_TRUE(m.layoutSearch().settle());
    EXPECT_TRUE(m.navigation().isAtTop()) << "no selection";
}

}  // namespace
