/*
 * Checks keyboard and click selection in the panel, picking several items, and focus in the
 * selection bar. A Selection is a pair: the selected item and the strip item remembered for coming
 * back to the strip. Its methods take a PopoverLayout, which says what is in the strip and in the
 * rows, and the results are compared as whole values. MultiSelection works on plain ids in visible
 * order instead, and SelectionBarFocus on a list of controls.
 */
#include "QueryItems.h"
#include "core/search/MultiSelection.h"
#include "core/search/Selection.h"
#include "core/search/SelectionBarFocus.h"

#include <gtest/gtest.h>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Browse view: two screenshots in the strip (s0, s1), then rows r0, r1, r2.
struct Panel {
    // Must stay the first member: the ids and both layouts below are initialised from it. Images
    // and texts are mixed on purpose, as the layout sorts them into strip and rows.
    std::vector<ClipItem> items = {image("s0.png"), text("r0"), image("s1.png"), text("r1"), text("r2")};
    Uuid s0 = items[0].id, s1 = items[2].id, r0 = items[1].id, r1 = items[3].id, r2 = items[4].id;
    PopoverLayout browse{items, ""};
    // A search has no strip, only the three text rows.
    PopoverLayout search{items, "#text"};
};

}  // namespace

TEST(Selection, InitialSelectionOfTheBrowseView) {
    const std::vector<ClipItem> items = {pinned(text("p1")), pinned(text("p2")), image("shot.png"), text("t")};
    const PopoverLayout layout(items, "");
    // The two pinned items are skipped although they come first. The chosen item is in the strip,
    // so it is also the remembered one.
    EXPECT_EQ(Selection::initial(layout, items, std::nullopt), (Selection{items[2].id, items[2].id}))
        << "the newest unpinned item, here in the strip";

    const std::vector<ClipItem> texts = {pinned(text("p1")), pinned(text("p2")), text("t"), image("shot.png")};
    const PopoverLayout textLayout(texts, "");
    // Here the newest unpinned item is a row, so the strip remembers its own first item.
    EXPECT_EQ(Selection::initial(textLayout, texts, std::nullopt), (Selection{texts[2].id, texts[3].id}));

    const std::vector<ClipItem> allPinned = {pinned(text("p1")), pinned(image("shot.png"))};
    const PopoverLayout pinnedLayout(allPinned, "");
    EXPECT_EQ(Selection::initial(pinnedLayout, allPinned, std::nullopt), (Selection{allPinned[1].id, allPinned[1].id}))
        << "the first navigable id: the strip comes first";

    EXPECT_EQ(Selection::initial(PopoverLayout({}, ""), {}, std::nullopt), Selection{});
}

TEST(Selection, InitialSelectionKeepsWhatIsStillThere) {
    Panel p;
    // Without an earlier selection a search starts at its first row, with no strip item to
    // remember.
    EXPECT_EQ(Selection::initial(p.search, p.items, std::nullopt), (Selection{p.r0, std::nullopt}));
    EXPECT_EQ(Selection::initial(p.search, p.items, Selection{p.r2, p.s1}), (Selection{p.r2, std::nullopt}))
        << "kept although not the first row; the strip is empty while searching";
    EXPECT_EQ(Selection::initial(p.browse, p.items, Selection{p.r2, p.s1}), (Selection{p.r2, p.s1}));
    // A selected strip item replaces the remembered one, so s0 gives way to s1.
    EXPECT_EQ(Selection::initial(p.browse, p.items, Selection{p.s1, p.s0}), (Selection{p.s1, p.s1}));
    EXPECT_EQ(Selection::initial(p.browse, p.items, Selection{Uuid::random(), Uuid::random()}), (Selection{p.s0, p.s0}))
        << "gone: start afresh, with the first strip item as the strip's";

    const PopoverLayout noRows(p.items, "nothing matches this");
    // An earlier selection is dropped when the layout shows nothing at all.
    EXPECT_EQ(Selection::initial(noRows, p.items, Selection{p.r0, p.s0}), Selection{});
}

// Rows and strip act as one column in which the strip is a single stop. Moving up from the rows
// ends at the remembered strip item, not at s0, however large the step, and moving down from the
// strip goes to the first row. With nothing valid selected, a move in either direction selects the
// first row.
TEST(Selection, MovesAcrossStripAndRows) {
    Panel p;
    struct Case {
        const char* what;
        Selection from;
        int by;
        const PopoverLayout* layout;
        Selection expected;
    };
    const Case cases[] = {
        {"down a row", {p.r0, p.s1}, 1, &p.browse, {p.r1, p.s1}},
        {"page down clamps", {p.r0, p.s1}, 10, &p.browse, {p.r2, p.s1}},
        {"page up from a row clamps into the strip", {p.r2, p.s1}, -10, &p.browse, {p.s1, p.s1}},
        {"up from the first row enters the strip", {p.r0, p.s1}, -1, &p.browse, {p.s1, p.s1}},
        {"without a remembered item, at the first", {p.r0, std::nullopt}, -1, &p.browse, {p.s0, std::nullopt}},
        {"up from the first row of a search", {p.r0, std::nullopt}, -1, &p.search, {p.r0, std::nullopt}},
        {"down from the strip", {p.s1, p.s1}, 1, &p.browse, {p.r0, p.s1}},
        {"up in the strip", {p.s1, p.s1}, -1, &p.browse, {p.s1, p.s1}},
        {"nothing selected", {std::nullopt, p.s0}, 1, &p.browse, {p.r0, p.s0}},
        {"a gone item", {Uuid::random(), p.s0}, -1, &p.browse, {p.r0, p.s0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.moved(c.by, *c.layout), c.expected) << c.what;

    const std::vector<ClipItem> imagesOnly = {image("a.png"), image("b.png")};
    const PopoverLayout strip(imagesOnly, "");
    // With no rows to go to, the first strip item is selected; the move does not make it the
    // remembered one.
    EXPECT_EQ(Selection{}.moved(1, strip), (Selection{imagesOnly[0].id, std::nullopt}));
    EXPECT_EQ(Selection{}.moved(1, PopoverLayout({}, "")), Selection{});
}

// stepped() moves sideways along the strip and stops at its ends. From a row it starts at the
// remembered item, so r1 with s1 steps back to s0.
TEST(Selection, StepsThroughTheStripAndSelectsClicks) {
    Panel p;
    EXPECT_EQ((Selection{p.s0, p.s0}).stepped(1, p.browse), (Selection{p.s1, p.s1}));
    EXPECT_EQ((Selection{p.s1, p.s1}).stepped(1, p.browse), (Selection{p.s1, p.s1})) << "stays on the last";
    EXPECT_EQ((Selection{p.s0, p.s0}).stepped(-1, p.browse), (Selection{p.s0, p.s0})) << "stays on the first";
    EXPECT_EQ((Selection{p.r1, p.s1}).stepped(-1, p.browse), (Selection{p.s0, p.s0})) << "from the remembered item";
    // With nothing remembered the step counts from the first strip item, so one step forward gives
    // s1.
    EXPECT_EQ((Selection{p.r1, std::nullopt}).stepped(1, p.browse), (Selection{p.s1, p.s1}));
    EXPECT_EQ((Selection{p.r1, std::nullopt}).stepped(1, p.search), (Selection{p.r1, std::nullopt}));

    // Clicking a strip item also remembers it; clicking a row leaves the remembered item alone.
    EXPECT_EQ((Selection{p.r0, p.s0}).selecting(p.s1, p.browse), (Selection{p.s1, p.s1}));
    EXPECT_EQ((Selection{p.s1, p.s1}).selecting(p.r2, p.browse), (Selection{p.r2, p.s1}));
    EXPECT_TRUE((Selection{p.s1, p.s1}).isInStrip(p.browse));
    EXPECT_FALSE((Selection{p.r0, p.s1}).isInStrip(p.browse));
}

TEST(Selection, AfterRemovingSelectsTheNeighbour) {
    Panel p;
    // Builds the layout without the item and passes it with the old one, which still knows where
    // the item stood.
    auto remove = [&](const Uuid& id, Selection previous) {
        std::vector<ClipItem> rest;
        for (const ClipItem& item : p.items)
            if (item.id != id) rest.push_back(item);
        return Selection::afterRemoving(id, p.browse, PopoverLayout(rest, ""), previous);
    };
    // Navigable order: s0 s1 r0 r1 r2.
    EXPECT_EQ(remove(p.r1, {p.r1, p.s1}), (Selection{p.r2, p.s1})) << "the following item";
    // r2 stood at position 4, but only four items are left, so the last one is taken.
    EXPECT_EQ(remove(p.r2, {p.r2, p.s1}), (Selection{p.r1, p.s1})) << "the last row: the new last";
    EXPECT_EQ(remove(p.s0, {p.s0, p.s0}), (Selection{p.s1, p.s1})) << "the first item";
    EXPECT_EQ(remove(p.s1, {p.r0, p.s1}), (Selection{p.r0, p.s0})) << "the remembered strip item";
    // An id that the layout does not hold changes nothing.
    EXPECT_EQ(Selection::afterRemoving(Uuid::random(), p.browse, p.browse, {p.r0, p.s1}), (Selection{p.r0, p.s1}));

    const std::vector<ClipItem> one = {text("only")};
    EXPECT_EQ(Selection::afterRemoving(one[0].id, PopoverLayout(one, ""), PopoverLayout({}, ""),
                                       Selection{one[0].id, std::nullopt}),
              Selection{});
}

// extend() replaces the previous range instead of adding to it: the picks become the base followed
// by the items from the anchor to the target, in that direction. Repeating it with another target
// can therefore shrink or turn the range.
TEST(MultiSelection, ExtendsRangesLikeAList) {
    // The example: visible order A B C D E, anchor C.
    const std::vector<Uuid> order = {Uuid::random(), Uuid::random(), Uuid::random(), Uuid::random(), Uuid::random()};
    const Uuid a = order[0], b = order[1], c = order[2], d = order[3], e = order[4];

    MultiSelection picks;
    picks.begin(c);
    picks.extend(e, order);
    EXPECT_EQ(picks.ids, (std::vector<Uuid>{c, d, e}));
    picks.extend(a, order);
    EXPECT_EQ(picks.ids, (std::vector<Uuid>{c, b, a}));
    // Positions count from 1.
    EXPECT_EQ(picks.position(a), 3u);
    // Adds e, makes it the anchor and takes the picks so far into the base, so later ranges leave
    // them in place.
    picks.include(e);
    EXPECT_EQ(picks.base, (std::vector<Uuid>{c, b, a, e}));
    EXPECT_EQ(picks.anchor, e);
    picks.extend(d, order);
    // The range from e to d starts with e, which the base already holds; it is not listed twice.
    EXPECT_EQ(picks.ids, (std::vector<Uuid>{c, b, a, e, d}));
    EXPECT_EQ(picks.anchor, e) << "extending moves neither anchor nor base";

    picks.extend(e, order);
    EXPECT_EQ(picks.ids, (std::vector<Uuid>{c, b, a, e})) << "to the anchor itself: the base plus the anchor";

    picks.extend(Uuid::random(), order);
    EXPECT_EQ(picks.count(), 1u) << "a target out of view starts afresh";
    EXPECT_EQ(picks.base, std::vector<Uuid>{});

    picks.clear();
    picks.extend(b, order);
    EXPECT_EQ(picks, (MultiSelection{{b}, b, {}})) << "without an anchor, extending begins";
}

TEST(MultiSelection, PicksTogglesAndPruning) {
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    MultiSelection picks;
    // Having one pick is not yet active; the second makes it so.
    EXPECT_FALSE(picks.isActive());
    picks.begin(a);
    EXPECT_FALSE(picks.isActive());
    EXPECT_EQ(picks.position(a), 1u);
    EXPECT_EQ(picks.position(b), std::nullopt);
    picks.include(b);
    EXPECT_TRUE(picks.isActive());

    picks.include(a);
    EXPECT_EQ(picks, (MultiSelection{{a, b}, a, {a, b}})) << "including a pick keeps the order, resets base and anchor";

    MultiSelection single;
    single.begin(c);
    single.toggle(c);
    // Toggling the only pick removes it, but it stays the anchor for a later range.
    EXPECT_EQ(single, (MultiSelection{{}, c, {}}));

    picks.toggle(c);
    // Drops picks that are not in the given list. c was the anchor after the toggle, so the anchor
    // needs a new place.
    picks.keep({a, b});
    EXPECT_EQ(picks, (MultiSelection{{a, b}, b, {a, b}})) << "a gone anchor moves to the last pick";
    // Naming c again does not bring it back: keep() only removes.
    picks.keep({a, b, c});
    EXPECT_EQ(picks.anchor, b) << "a valid anchor stays";
    picks.keep({});
    EXPECT_EQ(picks, MultiSelection{});
}

TEST(SelectionBarFocus, ControlsAndWrappingFocus) {
    using enum SelectionBarControl;
    EXPECT_EQ(SelectionBarFocus::initial, pasteAll);
    // The two flags add format at the front and inOrder before pasteAll; clear and pasteAll are
    // there in each case.
    EXPECT_EQ(SelectionBarFocus::controls(false, false), (std::vector{clear, pasteAll}));
    EXPECT_EQ(SelectionBarFocus::controls(true, false), (std::vector{format, clear, pasteAll}));
    EXPECT_EQ(SelectionBarFocus::controls(false, true), (std::vector{clear, inOrder, pasteAll}));
    EXPECT_EQ(SelectionBarFocus::controls(true, true), (std::vector{format, clear, inOrder, pasteAll}));

    const std::vector<SelectionBarControl> two = {clear, pasteAll};
    const std::vector<SelectionBarControl> four = {format, clear, inOrder, pasteAll};
    EXPECT_EQ(SelectionBarFocus::moved(pasteAll, 1, two), clear);
    EXPECT_EQ(SelectionBarFocus::moved(clear, -1, two), pasteAll);
    EXPECT_EQ(SelectionBarFocus::moved(format, 1, two), pasteAll) << "a control no longer shown";
    EXPECT_EQ(SelectionBarFocus::moved(format, 1, {clear, inOrder}), inOrder);
    // Steps wrap by the number of controls: clear is at 1, and 1 + 9 = 10 leaves 2 of 4, which is
    // inOrder.
    EXPECT_EQ(SelectionBarFocus::moved(clear, 9, four), inOrder);
    // 1 - 6 = -5 wraps to 3. A plain remainder would be -1 in C++, so it has to be brought back
    // above zero.
    EXPECT_EQ(SelectionBarFocus::moved(clear, -6, four), pasteAll);
    // With no controls there is nothing to wrap around, and the result is the initial control.
    EXPECT_EQ(SelectionBarFocus::moved(clear, 1, {}), pasteAll);
}
