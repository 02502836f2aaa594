// What the panel lists: the layout caches, the background search and which result it installs, settling before a
// key acts, the slow flag and the spoken result.
#include "tests/app/base/popover/PopoverTesting.h"

#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <string_view>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Fixture for the search tests, with the history filled before the model is built so that the
// first layout already holds four items. A new query alone starts nothing: reading layout() hands
// a search to the runner, which holds it until the test releases it. settle() is the other way in,
// finishing on the spot when little text has to be folded. The generation counts installed
// layouts, so the tests use it to tell an installed result from a dropped one.
class PopoverSearchTest : public PopoverTest {
protected:
    PopoverSearchTest() {
        // Added oldest first: lists show later additions on top, which is why april comes before
        // march in the expected rows. The image appears in the strip and not among the rows.
        add({textItem("invoice march"), textItem("invoice april"), textItem("shopping list"), imageItem("photo")});
        makeModel();
    }

    // Makes the history's index describe nothing, as just after launch.
    void coolIndex() { history.setSearchIndex(SearchIndex(), history.version()); }
};

TEST_F(PopoverSearchTest, FastTypingInstallsOnlyTheLastSearch) {
    PopoverModel& m = *model;
    EXPECT_FALSE(m.isSearching());
    EXPECT_EQ(stripTitles(), std::vector<std::string>{"photo"});
    QSignalSpy installs(&m.layoutSearch(), &LayoutSearch::generationChanged);

    // The second layout() read of a letter must find the search already under way; starting
    // another would leave six held jobs, not three.
    for (const char* typed : {"i", "in", "inv"}) {
        m.setQuery(typed);
        m.layoutSearch().layout();
        m.layoutSearch().layout();
    }
    EXPECT_EQ(runner.heldCount(), 3u) << "one search per key, however often the list is read";
    // Jobs are numbered in the order they were started, so 0 is "i", 1 is "in" and 2 is "inv".
    EXPECT_TRUE(runner.job(0).isCancelled() && runner.job(1).isCancelled()) << "replaced by the next letter's";
    EXPECT_FALSE(runner.job(2).isCancelled());
    EXPECT_FALSE(m.isSearching()) << "the first search shows the browse list until it installs";

    // Releasing also delivers the two cancelled searches. Their results must not install, so the
    // generation goes from 0 to 1 and not to 3.
    runner.releaseAll();
    EXPECT_EQ(installs.count(), 1);
    EXPECT_EQ(m.layoutSearch().generation(), 1);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"invoice april", "invoice march"}));
    // Nothing selected a row here; the selection comes from the top of the newly installed list.
    EXPECT_EQ(titleOf(m.navigation().current().selectedID), "invoice april");
    EXPECT_EQ(m.searchText(), "inv");
}

TEST_F(PopoverSearchTest, ADroppedResultStillHandsBackItsIndexUnlessTheHistoryMovedOn) {
    PopoverModel& m = *model;
    // With an empty index the search has to fold the texts itself, so a later count of 0 bytes
    // left to fold can only come from the index it handed back.
    coolIndex();
    m.setQuery("inv");
    m.layoutSearch().layout();
    m.setQuery("invo");
    m.layoutSearch().layout();
    // The oldest held job is the one for "inv", which the read for "invo" has already replaced.
    runner.release(0);
    EXPECT_EQ(m.layoutSearch().generation(), 0) << "typed on: dropped";
    EXPECT_EQ(history.searchIndex().bytesToFold(history.items()), 0u) << "but its folded index is kept";

    // Cooled again because the first release filled the index. The add then moves the history to a
    // new version while the "invo" search still carries the old one.
    coolIndex();
    history.add(textItem("invoice may"));  // its index rebuild is not let through
    m.layoutSearch().layout();
    // Job 0 is now the "invo" search for the older version. An index folded from it would lack
    // "invoice may", so neither its rows nor its index may be taken.
    runner.release(0);
    EXPECT_EQ(m.layoutSearch().generation(), 0) << "the older version's result is dropped";
    EXPECT_EQ(history.searchIndex().count(), 0u) << "and so is its index";
    settleHistory();
    // The search started by the read after the add is for the current version, so it is the one
    // that installs and lists three matches.
    runner.releaseAll();
    EXPECT_EQ(m.layoutSearch().generation(), 1);
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"invoice may", "invoice april", "invoice march"}));
}

TEST_F(PopoverSearchTest, ErasingTheQueryShowsTheBrowseListAtOnce) {
    PopoverModel& m = *model;
    m.setQuery("inv");
    // This settle installs the first layout, generation 1, which the count further down builds on.
    EXPECT_TRUE(m.layoutSearch().settle());
    m.setQuery("invx");
    // This read puts the "invx" search in flight, so that one is still held when the query is
    // erased.
    m.layoutSearch().layout();
    m.setQuery("");
    EXPECT_FALSE(m.isSearching());
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"shopping list", "invoice april", "invoice march"}));

    // The search for the old text still installs, and the browse list comes back on the next read.
    runner.releaseAll();
    // One generation from the settle and one from the late "invx" search. A rising generation
    // therefore does not mean that a search list is showing; isSearching() stays false.
    EXPECT_EQ(m.layoutSearch().generation(), 2);
    EXPECT_FALSE(m.isSearching());
}

TEST_F(PopoverSearchTest, SettlingInstallsAtOnceAndDropsTheLateResult) {
    PopoverModel& m = *model;
    m.setQuery("shop");
    // Starts a background search first, so that the settle has a held result to overtake.
    m.layoutSearch().layout();
    // Cooled after that search was started, so the folding checked below is the work of settle()
    // and not of the runner.
    coolIndex();
    bool called = false;
    EXPECT_TRUE(m.layoutSearch().settle([&] { called = true; })) << "a few short items are folded on the spot";
    EXPECT_EQ(history.searchIndex().bytesToFold(history.items()), 0u) << "into the history's index";
    EXPECT_EQ(m.layoutSearch().generation(), 1);
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"shopping list"});
    // The layout already fits the query and the history version, so settling again installs
    // nothing and the generation stays at 1.
    EXPECT_TRUE(m.layoutSearch().settle());
    EXPECT_EQ(m.layoutSearch().generation(), 1) << "an installed layout for the current key is final";

    runner.releaseAll();
    EXPECT_EQ(m.layoutSearch().generation(), 1) << "the late result is dropped";
    EXPECT_FALSE(called) << "a settle that is final at once calls nothing back";
}

TEST_F(PopoverSearchTest, AColdIndexIsLeftToTheRunnerAndTheSettleCompletesLater) {
    // Enough text that folding it would hold the panel up.
    const std::string page(100'000, 'x');
    // Three pages of 100,002 characters make about 300,000 to fold, against the few dozen of the
    // fixture's items. That difference turns an immediate settle into a deferred one.
    add({textItem("a " + page), textItem("b " + page), textItem("c " + page), textItem("invoice june")});
    coolIndex();
    PopoverModel& m = *model;
    m.setQuery("invoice");
    std::vector<std::string> held;

    // Both calls return false and leave a callback behind, yet they share a single search, as the
    // held count of 1 shows. The callbacks read the rows and the selection only when they run, so
    // they report the list that is finally installed.
    EXPECT_FALSE(m.layoutSearch().settle([&] { held.push_back("Down " + rowTitles().front()); }));
    EXPECT_FALSE(
        m.layoutSearch().settle([&] { held.push_back("Return " + titleOf(m.navigation().current().selectedID)); }));
    EXPECT_EQ(history.searchIndex().count(), 0u) << "nothing was folded on the main thread";
    EXPECT_EQ(m.layoutSearch().generation(), 0);
    ASSERT_EQ(runner.heldCount(), 1u);

    // A copy arrives meanwhile: the result installed for the older version is not final yet.
    history.add(textItem("invoice july"));
    runner.release();
    EXPECT_TRUE(held.empty());
    settleHistory();
    // Once the history has settled, one new search for the version with "invoice july" is waiting.
    // Its release makes the layout final and runs the two callbacks in the order they were given,
    // so Down acts before Return.
    ASSERT_EQ(runner.heldCount(), 1u);
    runner.release();
    EXPECT_EQ(held, (std::vector<std::string>{"Down invoice july", "Return invoice july"}));
    EXPECT_TRUE(m.layoutSearch().settle());
}

TEST_F(PopoverSearchTest, LongTextsAreSearchedAsTheIndexFoldsThem) {
    // Past the cut: 100,000 characters of two bytes each, and an ASCII text whose cut falls on the byte limit.
    std::string accented = "alpha ";
    // The 120,000 letters take 240,000 bytes in UTF-8, so a cut counted in characters and one
    // counted in bytes fall in different places. "omega" lies beyond 100,000 characters.
    for (int i = 0; i < 120'000; ++i) accented += "\u00E9";
    ClipItem wide = textItem(accented + " omega");
    // "beta " uses up five characters of the limit, so the cut falls five short of the end of the
    // filler and "omega" is left outside.
    ClipItem narrow = textItem("beta " + std::string(SearchIndex::characterLimit, 'x') + " omega");
    // Neither the title nor the application name contains "alpha" or "omega", so a match can only
    // come from the text itself.
    for (ClipItem* item : {&wide, &narrow}) {
        item->customTitle = "Title";
        item->sourceAppName = "Notes";
    }
    add({wide, narrow});
    coolIndex();
    PopoverModel& m = *model;

    m.setQuery("alpha");
    m.layoutSearch().layout();
    runner.releaseAll();
    // Only the accented text starts with "alpha"; the other starts with "beta".
    EXPECT_EQ(m.layoutSearch().layout()->rowIDs().size(), 1u);
    m.setQuery("omega");
    m.layoutSearch().layout();
    runner.releaseAll();
    EXPECT_TRUE(m.layoutSearch().layout()->rowIDs().empty()) << "beyond what the index folds";

    // The entries the search handed back are those of the whole items.
    for (const ClipItem& item : history.items()) {
        // An empty index has to fold the item afresh, which gives a reference to compare the kept
        // entry with. A difference would mean that later searches match other text than a direct
        // fold of the item would.
        const auto kept = history.searchIndex().entry(item);
        const auto whole = SearchIndex().entry(item);
        EXPECT_EQ(kept->content.bytes, whole->content.bytes) << item.title().substr(0, 10);
        EXPECT_EQ(kept->title.bytes, whole->title.bytes);
        EXPECT_EQ(kept->contentWords, whole->contentWords);
    }
}

TEST_F(PopoverSearchTest, ASlowSearchShowsAfterAMoment) {
    PopoverModel& m = *model;
    m.setQuery("inv");
    m.layoutSearch().layout();
    // The clock moves only when told to. The flag is still off after 0.1 s and on after 0.2 s, so
    // the threshold lies between the two.
    time.advance(Seconds(0.1));
    EXPECT_FALSE(m.layoutSearch().isSlow());
    time.advance(Seconds(0.1));
    EXPECT_TRUE(m.layoutSearch().isSlow());
    m.setQuery("invo");
    // This read replaces the running search. The flag must not go off and on again between
    // letters; it is cleared when a result installs.
    m.layoutSearch().layout();
    EXPECT_TRUE(m.layoutSearch().isSlow()) << "stays on while the next search runs";
    runner.releaseAll();
    EXPECT_FALSE(m.layoutSearch().isSlow());
}

TEST_F(PopoverSearchTest, ResultsAreSpokenOnlyToAListeningScreenReader) {
    PopoverModel& m = *model;
    announcer.listening = false;
    m.setQuery("inv");
    // The settle installs the result at once. Whether to speak is decided at that moment, so
    // turning the reader on afterwards does not bring the announcement back.
    m.layoutSearch().settle();
    announcer.listening = true;
    time.advance(Seconds(1));
    EXPECT_TRUE(announcer.posts.empty()) << "nothing was scheduled while no reader listened";

    m.setQuery("invo");
    m.layoutSearch().settle();
    time.advance(Seconds(0.5));
    m.setQuery("invoi");
    m.layoutSearch().settle();
    // Now 1.1 s have passed since the first result and 0.6 s since the second. The silence shows
    // that the second one cancelled the first, which would otherwise be due by now; 0.2 s later
    // the second is spoken.
    time.advance(Seconds(0.6));
    EXPECT_TRUE(announcer.posts.empty());
    time.advance(Seconds(0.2));
    EXPECT_EQ(announcer.texts(), std::vector<QString>{"Text, invoice april, 1 of 2"})
        << "a second result within the delay silences the first";
    EXPECT_EQ(announcer.posts.front().priority, Announcer::mediumPriority);

    // With no rows there is no selection to name, so the spoken text quotes the query.
    m.setQuery("zzz");
    m.layoutSearch().settle();
    time.advance(Seconds(1));
    EXPECT_EQ(announcer.texts().back(), "No results for “zzz”");
}

TEST_F(PopoverSearchTest, SpokenSelectionNamesTheItemAndItsPlace) {
    std::vector<ClipItem> many;
    // Twelve notes, one colour and the fixture's three texts make 16 rows. The colour was added
    // last and is row 1, "note 11" is row 2 and "note 10" row 3; the photo is counted apart.
    for (int i = 0; i < 12; ++i) many.push_back(textItem("note " + std::to_string(i)));
    many.push_back(colorItem("rgb(255, 0, 0)"));
    add(many);
    PopoverModel& m = *model;

    m.navigation().select(idOf("note 10"));
    EXPECT_EQ(m.spokenSelection(), "Text, note 10, 3 of 16");
    // The colour is looked up by its title, the hex form, while the spoken text starts with the
    // form that was copied. The two differ until another format is chosen.
    m.navigation().select(idOf("#FF0000"));
    EXPECT_EQ(m.spokenSelection(), "Color, rgb(255, 0, 0), 1 of 16");
    m.stepHorizontally(1);
    EXPECT_EQ(m.spokenSelection(), "Color, #FF0000, 1 of 16") << "the chosen format is spoken";
    m.navigation().select(idOf("photo"));
    EXPECT_EQ(m.spokenSelection(), "Image, photo, 1 of 1") << "counted within the strip";

    // With several items picked, the count replaces the name and place of the selected row.
    MultiSelection three;
    for (const char* title : {"note 1", "note 2", "note 3"}) three.include(idOf(title));
    m.pickedItems().set(three);
    EXPECT_EQ(m.spokenSelection(), "3 selected");
}

TEST_F(PopoverSearchTest, AnItemRemovedElsewhereIsNoLongerSelected) {
    PopoverModel& m = *model;
    m.navigation().select(idOf("shopping list"));
    history.remove(idOf("shopping list"));
    // No call selects another item after the removal: current() checks the stored ID against the
    // list as it is now and falls back to the strip's photo.
    EXPECT_EQ(titleOf(m.navigation().current().selectedID), "photo") << "validated against the new list";

    m.setQuery("april");
    m.layoutSearch().settle();
    ASSERT_EQ(rowTitles(), std::vector<std::string>{"invoice april"});
    history.remove(idOf("invoice april"));
    // The pending search's list still shows the row, but there is no item behind it.
    EXPECT_EQ(m.selectedItem(), std::nullopt);
}

// A search replaced before its turn came (the next letter typed first) is never started: only the wanted one hands
// back a result.
TEST_F(PopoverSearchTest, TheThreadPoolNeverStartsASearchCancelledBeforeItsTurn) {
    PoolSearchRunner pool;
    QObject context;
    // Atomic because the test writes it on this thread while the job may read it on a pool thread.
    std::atomic<bool> replaced = false;
    std::vector<std::string> finished;
    for (const char* typed : {"inv", "invo"}) {
        SearchRunner::Job job{history.snapshot(), SearchQuery::parsing(typed, {}), SearchIndex()};
        // Only the first job can be cancelled; the second keeps its default and runs to the end.
        if (std::string_view(typed) == "inv") job.isCancelled = [&] { return replaced.load(); };
        pool.run(std::move(job), &context, [&, typed](SearchRunner::Result) { finished.push_back(typed); });
    }
    // Set after both jobs were handed in, so the cancellation has to be noticed when the job's
    // turn comes and not when it is submitted.
    replaced = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.empty(); }, 10000));
    // The wait above ends at the first result. Draining the pool and then the event queue gives an
    // unwanted "inv" result time to arrive, without which the check could pass too early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, std::vector<std::string>{"invo"});
}

TEST_F(PopoverSearchTest, TheThreadPoolSearchInstallsOnTheMainThread) {
    PoolSearchRunner pool;
    PopoverModel& m = makeModel(&pool);
    // The spy is attached before the read that starts the search, so the signal cannot be missed.
    // wait() runs the event loop, through which the worker's result reaches this thread.
    QSignalSpy installs(&m.layoutSearch(), &LayoutSearch::generationChanged);
    m.setQuery("april");
    m.layoutSearch().layout();
    ASSERT_TRUE(installs.wait(10000));
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"invoice april"});

    // A model closed before its search returns is simply not told.
    m.setQuery("march");
    m.layoutSearch().layout();
    // Destroys the model with its search still under way, and before the local pool it uses goes
    // out of scope.
    model.reset();
    settleHistory();
}

}  // namespace
