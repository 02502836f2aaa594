// The history over a real store file: loading, saving, deletions with undo, order, quit, a store that comes late,
// and the records of protected items across a quit.
#include "core/classify/Classifier.h"
#include "core/model/ItemJson.h"
#include "tests/app/base/history/DiskFullVfs.h"
#include "tests/app/base/history/HistoryTesting.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <nlohmann/json.hpp>

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <fstream>
#include <future>
#include <iterator>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Runs a history over a real SQLite file and compares what it lists with the rows and bytes read
// back from that file. A test usually seeds rows first, builds the history, loads it, acts on it,
// and calls settle() so that queued store work and its callbacks finish before anything is
// checked. Where a test needs work to be still under way, it moves the clock with time.advance()
// or leaves settle() out. The file and the defaults outlive each history, so building a second one
// stands for a restart.
class StoredHistoryTest : public HistoryTest {
protected:
    Date ago(double seconds) const { return time.now() - seconds; }

    // Rows as an earlier run left them.
    void seedFile(const std::vector<ClipItem>& items) {
        // This store is closed when the function returns, before the tests build the history that
        // opens the same file.
        const std::unique_ptr<HistoryStore> file = openFile();
        for (const ClipItem& item : items) file->save(item, std::nullopt);
    }
    std::vector<ClipItem> rows(int count, double firstAge) const {
        std::vector<ClipItem> items;
        // Each row is a second older than the one before, so "row 0" is the newest and the rows
        // come in the order the history lists them.
        for (int i = 0; i < count; ++i) items.push_back(textItem("row " + std::to_string(i), ago(firstAge + i)));
        return items;
    }
    // Uses a connection of its own, so it can change the file underneath a history that has it
    // open. A failed ASSERT leaves only this helper; the calling test carries on.
    void runSQL(const char* sql) {
        sqlite3* connection = nullptr;
        ASSERT_EQ(sqlite3_open(databasePath.c_str(), &connection), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(connection);
    }
    // The callback writes to a local variable, so it has to run before this returns; settle() sees
    // to that. It is expected after a failed load as well.
    void load(int retentionDays = 10) {
        bool done = false;
        history->load(retentionDays, defaults, [&] { done = true; });
        settle();
        EXPECT_TRUE(done);
    }
    std::vector<std::string> titles() const { return titlesOf(*history); }
    static bool holds(const std::vector<ClipItem>& items, const Uuid& id) {
        return std::any_of(items.begin(), items.end(), [&](const ClipItem& item) { return item.id == id; });
    }
};

TEST_F(StoredHistoryTest, LoadPurgesByAgeThenTrimsToTheCap) {
    // Five rows more than the cap of 2000. The item added next is 11 days old, beyond the 10 days
    // load() passes, and must go by age: counted against the cap it would make the logged number 6
    // instead of 5.
    std::vector<ClipItem> seeded = rows(2005, 1000);
    seeded.push_back(textItem("ancient", ago(11 * 86400)));
    seedFile(seeded);

    makeHistory(true);
    load();
    ASSERT_EQ(history->items().size(), 2000u);
    EXPECT_EQ(history->items().front().title(), "row 0");
    EXPECT_EQ(history->items().back().title(), "row 1999");
    EXPECT_EQ(log.count("Removed 5 items over the history limits"), 1);
    EXPECT_EQ(storedItems().size(), 2000u) << "the ancient row was purged before the load, the 5 oldest after";
    EXPECT_GT(history->storage().totalBytes(), 0);
}

// Rows beyond the count limit are dropped before they are read, yet the history ends as a full load would leave
// it: the session's own items, and a stored item its copy supersedes, take no place among the rows read.
TEST_F(StoredHistoryTest, LoadReadsOnlyWhatTheLimitsKeepBesideTheSessionsItems) {
    seedFile(rows(2005, 1000));
    makeHistory(true);
    // Same text as a stored row but a newer item, so it supersedes that row and the text is listed
    // once, at its new place.
    history->add(textItem("row 3", ago(2)));
    history->add(textItem("this session", ago(1)));
    // Lets the session's items reach the file before the load, which then meets them both in
    // memory and as rows.
    settle();

    load();
    std::vector<std::string> expected = {"this session", "row 3"};
    // Two session items leave room for 1998 rows. Rows 0 to 1998 are 1999, less the superseded row
    // 3, which makes 2000 in all.
    for (int i = 0; i < 1999; ++i)
        if (i != 3) expected.push_back("row " + std::to_string(i));
    EXPECT_EQ(titles(), expected);
    EXPECT_EQ(log.count("Removed 4 items over the history limits"), 1) << "read no further than row 2000";
    EXPECT_EQ(storedItems().size(), 2000u);
}

TEST_F(StoredHistoryTest, ReadOnlyStoreLoadsWithinTheLimitsDeletesNothingAndKeepsNewBytesInMemory) {
    std::vector<ClipItem> seeded = rows(2000, 1000);
    seeded.push_back(textItem("ancient", ago(11 * 86400)));
    seedFile(seeded);
    // The test depends on this value making the store open read-only, which the assertion after
    // makeHistory() confirms.
    runSQL("PRAGMA user_version = 2");

    makeHistory(true);
    ASSERT_TRUE(openFile()->isReadOnly());
    load();
    // The file holds 2001 rows. The ancient one is left out of the list although it cannot be
    // deleted.
    EXPECT_EQ(history->items().size(), 2000u);
    // The deletion waits for a file that can be written, and the user is told that nothing is saved meanwhile.
    EXPECT_EQ(history->storeWait(), ClipHistory::StoreWait::readOnly);
    EXPECT_EQ(log.count("The history file cannot be written: "), 1);
    EXPECT_EQ(storedItems().size(), 2001u) << "nothing purged, nothing deleted";

    // Saves wait, so the bytes of every picture stay in memory, beyond the ten most recent.
    std::vector<Uuid> ids;
    // Twelve is two more than the ten pictures whose bytes are normally kept. Pictures 0 and 1 are
    // the oldest, and with no row to read from they could be answered only from memory.
    for (int i = 0; i < 12; ++i)
        ids.push_back(
            history->add(imageItem("pic " + std::to_string(i), ago(10 - i)), blobOf("px " + std::to_string(i))).id);
    settle();
    EXPECT_EQ(log.count("Saving failed: "), 0);
    for (int i = 0; i < 12; ++i) {
        ClipHistory::Blob blob;
        history->blob(ids[i], history.get(), [&](ClipHistory::Blob found) { blob = std::move(found); });
        settle();
        EXPECT_EQ(textOf(blob), "px " + std::to_string(i));
    }
}

TEST_F(StoredHistoryTest, FailedLoadLeavesEverythingAsItWas) {
    makeHistory(true);
    history->add(textItem("this session", ago(1)));
    settle();
    // An empty but readable list of records. A load that succeeds takes this entry away, so
    // finding it afterwards shows that the failed one stopped before reaching it.
    defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{Bytes{'[', ']'}});
    // The history already has the file open, so opening succeeds and it is the reading of rows
    // that fails.
    runSQL("DROP TABLE items");

    const std::int64_t version = history->version();
    load();
    EXPECT_EQ(log.count("Loading history failed: "), 1);
    EXPECT_EQ(history->version(), version);
    EXPECT_EQ(titles(), std::vector<std::string>{"this session"});
    EXPECT_TRUE(defaults.value(ClipHistory::removedSecretsKey)) << "records are read only by a successful load";
}

TEST_F(StoredHistoryTest, UndoWithinTheWindowKeepsTheRowAndAfterItSavesAgain) {
    makeHistory(true);
    history->add(textItem("other", ago(20)));
    const ClipItem picture = history->add(imageItem("pic", ago(10)), blobOf("pixels"));
    settle();

    ClipHistory::Removal removal = *history->remove(picture.id);
    // Still inside the undo window, so the restore only has to cancel the pending deletion.
    advance(Seconds(7));
    history->restore(removal);
    EXPECT_EQ(history->items().front().id, picture.id);
    // Moves well past the time the first deletion was due, to show that it was cancelled and not
    // merely delayed.
    advance(Seconds(10));
    ASSERT_TRUE(holds(storedItems(), picture.id));

    removal = *history->remove(picture.id);
    advance(ClipHistory::undoWindow);
    EXPECT_FALSE(holds(storedItems(), picture.id));
    ASSERT_EQ(history->storage().segments.size(), 1u) << "storage recomputed without the picture";
    EXPECT_EQ(history->storage().segments.front().category, StorageBreakdown::Category::text);

    // The Removal is still usable after the row has gone: restoring it has to write the item and
    // its bytes as a new save.
    history->restore(removal);
    settle();
    EXPECT_TRUE(holds(storedItems(), picture.id));
    EXPECT_EQ(storedBlob(picture.id), Bytes({'p', 'i', 'x', 'e', 'l', 's'}));
}

TEST_F(StoredHistoryTest, LateUndoOfALoadedItemSavesItsBytesAgain) {
    ClipItem picture = imageItem("pic", ago(10));
    // Saved by a separate store, so the history has never held these bytes in memory. The
    // temporary store closes at the end of this statement.
    openFile()->save(picture, Bytes{'o', 'l', 'd'});
    makeHistory(true);
    load();

    // Undo while the row is being deleted.
    ClipHistory::Removal removal = *history->remove(picture.id);
    // Only the clock moves: the deletion falls due, but nothing waits for the store, so the
    // restore comes in while it is under way.
    time.advance(ClipHistory::undoWindow);
    history->restore(removal);
    settle();
    ASSERT_TRUE(holds(storedItems(), picture.id));
    EXPECT_EQ(storedBlob(picture.id), Bytes({'o', 'l', 'd'}));

    // Undo after the row is gone.
    removal = *history->remove(picture.id);
    // This time the deletion finishes first. The bytes were only in the row, so they must have
    // been taken out before it was deleted for the restore to save them again.
    advance(ClipHistory::undoWindow);
    ASSERT_FALSE(holds(storedItems(), picture.id));
    history->restore(removal);
    settle();
    EXPECT_EQ(history->items().front().id, picture.id);
    EXPECT_EQ(storedBlob(picture.id), Bytes({'o', 'l', 'd'}));
}

TEST_F(StoredHistoryTest, UndoAfterAClearBringsTheItemBackInMemoryAndInTheStoreWithItsBytes) {
    struct Case {
        const char* name;
        bool loaded;  // its bytes are only in the store, not in memory
        bool undoBeforeTheClearRuns;
    } cases[] = {{"just copied", false, false},
                 {"loaded", true, false},
                 {"loaded, undone at once", true, true},
                 {"just copied, undone at once", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipItem picture = imageItem("pic", ago(10));
        makeHistory(true);
        // All the cases share one file, so each starts by removing what the one before left there.
        history->clear();
        settle();
        if (c.loaded) {
            // Written behind the history's back and then loaded, which gives an item whose bytes
            // the history has not been handed.
            openFile()->save(picture, Bytes{'p', 'x'});
            load();
        } else {
            history->add(picture, blobOf("px"));
        }
        // A bystander that the clear must remove; without it, a clear that did nothing would go
        // unnoticed.
        history->add(textItem("other", ago(5)));
        settle();

        const ClipHistory::Removal removal = *history->remove(picture.id);
        // Within the undo window, so the picture's own deletion is still pending when the clear
        // arrives.
        advance(Seconds(3));
        history->clear();
        // Without this wait the restore is called while the clear is still queued, and its save
        // has to land after the clear, or the row would be wiped again.
        if (!c.undoBeforeTheClearRuns) settle();
        history->restore(removal);
        settle();
        ASSERT_EQ(history->items().size(), 1u);
        EXPECT_EQ(history->items().front().id, picture.id);
        const std::vector<ClipItem> stored = storedItems();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front().id, picture.id);
        EXPECT_EQ(storedBlob(picture.id), Bytes({'p', 'x'}));

        // The deletion the undo cancelled never runs.
        advance(Seconds(10));
        EXPECT_EQ(storedItems().size(), 1u);
    }
}

TEST_F(StoredHistoryTest, QuitWithNothingToDeleteWritesNothingEvenToAReadOnlyStore) {
    seedFile(rows(3, 100));
    // With a store that refuses writes, even a needless one at quit would show up as a logged
    // failure.
    runSQL("PRAGMA user_version = 2");
    makeHistory(true);
    load();

    bool done = false;
    history->finishPendingDeletions([&] { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(log.count("Deleting on quit failed: "), 0);
}

TEST_F(StoredHistoryTest, QuitWaitsForEverySubmittedOperation) {
    makeHistory(true);
    for (int i = 0; i < 20; ++i) history->add(textItem("copy " + std::to_string(i), ago(100 - i)));
    // A copy of the id, since the list changes under it. The newest copy comes first, so index 5
    // is "copy 14".
    const Uuid removed = history->items()[5].id;
    history->remove(removed);
    // Shorter than the undo window, so the deletion is still waiting for its timer, and the clock
    // moves without waiting for the twenty saves.
    time.advance(Seconds(3));

    std::optional<std::vector<ClipItem>> atQuit;
    // The file is read inside the callback, so the count shows what was on disk when the quit was
    // told it may go on: 20 saves less the one deletion. Reading it after settle() would also
    // accept work that finished too late.
    history->finishPendingDeletions([&] { atQuit = storedItems(); });
    settle();
    ASSERT_TRUE(atQuit);
    EXPECT_EQ(atQuit->size(), 19u);
    EXPECT_FALSE(holds(*atQuit, removed));
    EXPECT_EQ(log.count("Deleting on quit failed: "), 0);

    // Past the time at which the removal's own timer would have run; the deletion brought forward
    // by the quit must not be followed by another effect.
    advance(Seconds(10));
    EXPECT_EQ(storedItems().size(), 19u);
}

TEST_F(StoredHistoryTest, NothingComesBackAfterADeleteOrAClear) {
    makeHistory(true);
    const ClipItem picture = history->add(imageItem("pic", ago(9)), blobOf("pixels"));
    // This and the next call change the picture just before it is removed. Nothing settles until
    // the end, so their saves may still be queued when the deletion and the clear come, and none
    // of them may write the row again.
    history->updateMedia(picture.id, [](MediaInfo& media) { media.pixelWidth = 640; });
    history->setLiveText("text in the picture", picture.id);
    history->remove(picture.id);
    history->finishPendingDeletions();
    history->add(textItem("b", ago(8)));
    history->add(textItem("c", ago(7)));
    history->clear();
    const ClipItem last = history->add(textItem("d", ago(6)));
    settle();

    const std::vector<ClipItem> stored = storedItems();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().id, last.id);
    // A fresh history sees only the file, so this also catches a row that the first one no longer
    // listed.
    makeHistory(true);
    load();
    EXPECT_EQ(titles(), std::vector<std::string>{"d"});
}

// The id handed in may be the listed item's own, which the removal itself overwrites with the next item's.
TEST_F(StoredHistoryTest, RemovingByTheListedItemsOwnIdDeletesThatItem) {
    makeHistory(true);
    history->add(textItem("older", ago(2)));
    history->add(textItem("newer", ago(1)));
    history->remove(history->items().front().id);
    // Carries out the deletion at once, without waiting for the undo window to pass.
    history->finishPendingDeletions();
    settle();
    EXPECT_EQ(titles(), std::vector<std::string>{"older"});
    const std::vector<ClipItem> stored = storedItems();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().title(), "older");
}

// At the limits each copy displaces the oldest item. Its row leaves the file with the next copy's save, ahead of any
// other write, or at quit: the file ends holding what is listed each time, and nothing displaced comes back.
TEST_F(StoredHistoryTest, RowsThatCopiesDisplaceLeaveTheFileBeforeAnythingElseIsWritten) {
    seedFile(rows(2000, 1000));
    makeHistory(true);
    load();
    // The small step gives each copy a later date than the one before, so the order in the list
    // and in the file is never a matter of equal dates.
    const auto copy = [&](const std::string& text) {
        history->add(textItem(text, time.now()));
        time.advance(Seconds(0.01));
    };
    const auto storedTitles = [&] {
        std::vector<std::string> stored;
        for (const ClipItem& item : storedItems()) stored.push_back(item.title());
        return stored;
    };
    const std::vector<std::pair<std::string, std::function<void()>>> nextWrites = {
        {"a copy", [&] { copy("next copy"); }},
        {"a removal",
         [&] {
             history->remove(history->items().front().id);
             advance(ClipHistory::undoWindow);
         }},
        {"the quit", [&] { history->finishPendingDeletions(); }},
    };
    // Counts on across the cases so that each text is new. A repeated text would supersede its
    // earlier copy, and the list would not grow.
    int copies = 0;
    for (const auto& [name, write] : nextWrites) {
        while (history->items().size() <= 2000u) copy("copy " + std::to_string(copies++));
        // The list may stand at 2001 until this delay has passed; then the oldest item leaves it
        // while its row waits for the next write. After "a copy" the list is already at 2001 and
        // the loop adds nothing; after "a removal" it is at 1999 and the loop adds two.
        advance(ClipHistory::limitCheckDelay);
        ASSERT_EQ(history->items().size(), 2000u) << name;
        write();
        settle();
        EXPECT_EQ(storedTitles(), titles()) << name;
    }
    // Kept from the running history and compared with a new one, which would show any displaced
    // row still in the file.
    const std::vector<std::string> listed = titles();
    makeHistory(true);
    load();
    EXPECT_EQ(titles(), listed);
}

// A displaced row that cannot be deleted does not hold back the copy whose save was to take it along.
TEST_F(StoredHistoryTest, ADisplacedRowThatCannotBeDeletedDoesNotHoldBackTheNextCopy) {
    seedFile(rows(2000, 1000));
    makeHistory(true);
    load();
    const std::string oldest = history->items().back().id.text();
    // Refuses the deletion of this one row and lets all others through, so only the displaced
    // item's deletion fails.
    runSQL(("CREATE TRIGGER refuse BEFORE DELETE ON items WHEN old.id = '" + oldest +
            "' BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .c_str());
    history->add(textItem("first", time.now()));
    // The list went to 2001 with "first"; the check drops the oldest item and leaves its row to go
    // with the next save.
    advance(ClipHistory::limitCheckDelay);
    const ClipItem next = history->add(textItem("second", time.now()));
    settle();
    EXPECT_TRUE(holds(storedItems(), next.id));
    EXPECT_EQ(log.count("Saving failed: "), 0);
    // The failure is reported as one of the limits and not of the save, which went through.
    EXPECT_EQ(log.count("Removing items over the limits failed: "), 1);
}

// A save waiting for the store's thread holds the one item it writes, not the list: a write meanwhile copies no
// other item (a text of megabytes copied on the main thread stalls it).
TEST_F(StoredHistoryTest, ASaveWaitingForTheStoreLetsTheListBeWrittenWithoutCopyingItsItems) {
    makeHistory(true);
    history->add(textItem(std::string(100'000, 'a'), ago(3)));
    settle();
    // The address of the text's characters tells whether it was copied: a string this long lives
    // on the heap, where a move keeps the buffer and a copy gets a new one.
    const char* text = history->items().front().content.asRichText()->plain.data();
    std::promise<void> release;
    // Blocks the store's thread until the promise is fulfilled, so the saves that follow stay
    // queued. share() makes the captured future copyable, and with it the lambda.
    executor->submit([held = release.get_future().share()](HistoryStore&) { held.wait(); }, [](StoreOutcome<void>) {});
    history->add(textItem("saved while the store is busy", ago(2)));
    history->add(textItem("written meanwhile", ago(1)));
    // The long text is the oldest item and so the last in the list. The same address after two
    // writes means that neither of them copied it.
    EXPECT_EQ(history->items().back().content.asRichText()->plain.data(), text);
    // Has to come before settle(), because the queued saves cannot run while the store's thread is
    // blocked.
    release.set_value();
    settle();
    std::vector<std::string> stored;
    for (const ClipItem& item : storedItems()) stored.push_back(item.content.asRichText()->plain);
    EXPECT_EQ(stored, (std::vector<std::string>{"written meanwhile", "saved while the store is busy",
                                                std::string(100'000, 'a')}));
}

TEST_F(StoredHistoryTest, StoreThatComesLateSavesTheSessionAndJoinsTheStoredHistory) {
    const ClipItem olderCopy = textItem("again", ago(7200));
    seedFile({textItem("yesterday", ago(86400)), olderCopy});

    // Starts without a store, so everything added below exists only in memory until setStore().
    makeHistory(false);
    const ClipItem again = history->add(textItem("again", ago(60)));
    const ClipItem picture = history->add(imageItem("pic", ago(30)), blobOf("pixels"));
    history->add(secretItem("hunter2", ago(20), time.now() + 90));
    const ClipItem placeholder = ClipItem::notSavedPlaceholder(true, 90'000'000, std::nullopt, std::nullopt, ago(10));
    history->addNotSavedPlaceholder(placeholder);

    std::unique_ptr<StoreExecutor> store = openStore();
    // Taken before the move, which leaves the local pointer empty; the fixture still needs to
    // reach the executor that the history now owns.
    executor = store.get();
    history->setStore(std::move(store));
    settle();
    EXPECT_TRUE(holds(storedItems(), again.id));
    EXPECT_EQ(storedBlob(picture.id), Bytes({'p', 'i', 'x', 'e', 'l', 's'}));
    // The two seeded rows plus "again" and the picture.
    EXPECT_EQ(storedItems().size(), 4u) << "neither the secret nor the placeholder";

    load();
    // Newest first by age in seconds: 10, 20, 30, 60, 86400. The older "again", at 7200, is
    // missing because the session's copy supersedes it.
    EXPECT_EQ(titles(), (std::vector<std::string>{placeholder.title(), "••••••", "pic", "again", "yesterday"}));
    EXPECT_FALSE(holds(storedItems(), olderCopy.id)) << "the older copy of the same content gives way";
}

TEST_F(StoredHistoryTest, SaveThatRunsOutOfSpaceWarnsUntilItIsMadeOnceThereIsRoom) {
    // Comes before makeHistory(), since SQLite settles which VFS a connection uses when it opens
    // the file.
    DiskFullVfs::install();
    makeHistory(true);
    history->setStorageDirectory(folder);
    QSignalSpy lowSpy(history.get(), &ClipHistory::isLowOnSpaceChanged);

    DiskFullVfs::setFull(true);
    history->add(textItem("waited", ago(2)));
    settle();
    EXPECT_EQ(log.count("Saving failed: "), 1);
    EXPECT_TRUE(history->lastSaveRanOutOfSpace());
    EXPECT_TRUE(history->isLowOnSpace());
    EXPECT_EQ(log.count("Disk space is low"), 1);
    EXPECT_EQ(history->storeWait(), ClipHistory::StoreWait::diskFull);

    // Still full at the first attempt; room at the next.
    advance(WriteQueue::firstRetry);
    history->add(textItem("kept", ago(1)));
    DiskFullVfs::setFull(false);
    settle();
    // Neither the new copy nor the freed space triggers a save: while a write waits to be retried,
    // later ones wait with it and the warning stays.
    EXPECT_TRUE(history->lastSaveRanOutOfSpace()) << "nothing was tried since";
    // The wait doubles after a second failure, so the next attempt comes after twice firstRetry,
    // and it writes both items.
    advance(WriteQueue::firstRetry * 2);
    EXPECT_EQ(history->storeWait(), ClipHistory::StoreWait::none);
    EXPECT_FALSE(history->lastSaveRanOutOfSpace());
    struct statvfs info {};
    ASSERT_EQ(statvfs(folder.c_str(), &info), 0);
    // The disk of the machine running the test may really have less than 1e9 bytes free. The
    // warning then rightly stays on after the save succeeds, and only the first of the two signals
    // is sent.
    const bool reallyLow = static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize) < 1e9;
    EXPECT_EQ(history->isLowOnSpace(), reallyLow);
    EXPECT_EQ(lowSpy.count(), reallyLow ? 1 : 2);
    EXPECT_EQ(log.count("Saving failed: "), 1);
    const std::vector<ClipItem> stored = storedItems();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].title(), "kept");
    EXPECT_EQ(stored[1].title(), "waited");
}

TEST_F(StoredHistoryTest, ProtectedItemsComeBackAsPlaceholdersForAnHourAfterAQuit) {
    makeHistory(true);
    history->add(textItem("older", ago(3600)));
    history->add(secretItem("live at quit", ago(1200), time.now() + 3600));
    ClipItem wiped = secretItem("wiped before", ago(900), std::nullopt);
    // Wiped before it is added, so the history receives an item that expired ten minutes ago with
    // its value already gone.
    wiped.wipeSecret(ago(600), SecretRemoval::expired);
    history->add(wiped);
    history->add(textItem("newer", ago(300)));
    settle();
    history->saveRemovedSecrets(defaults);

    const auto stored = std::get<Bytes>(defaults.value(ClipHistory::removedSecretsKey)->value);
    const std::vector<RemovedSecret> records =
        ItemJson::decodeRemovedSecrets(std::string(stored.begin(), stored.end()));
    // Newest copy first. The item wiped earlier keeps its own removal date and reason; the one
    // still live is recorded as removed now, by the quit.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].reason, SecretRemoval::expired);
    EXPECT_EQ(records[0].removedAt, ago(600));
    EXPECT_EQ(records[1].reason, SecretRemoval::quit);
    EXPECT_EQ(records[1].removedAt, time.now());

    // Launching 30 minutes later shows both, where their copy dates put them.
    history.reset();
    // The hour counts from each item's removal: the expired one is now 600 + 1800 = 2400 seconds
    // past it and the other 1800, so both are still shown.
    time.advance(Seconds(1800));
    makeHistory(true);
    load();
    EXPECT_EQ(titles(), (std::vector<std::string>{"newer", "Password", "Password", "older"}));
    EXPECT_EQ(history->items()[1].removal, SecretRemoval::expired);
    EXPECT_EQ(history->items()[2].removal, SecretRemoval::quit);
    EXPECT_EQ(history->items()[2].content.asSecret()->value, "");
    // The load consumes the entry, so the same records are not restored a second time.
    EXPECT_FALSE(defaults.value(ClipHistory::removedSecretsKey));

    // Two hours later: neither.
    defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{stored});
    time.advance(Seconds(5400));
    makeHistory(true);
    load();
    EXPECT_EQ(titles(), (std::vector<std::string>{"newer", "older"}));
    EXPECT_FALSE(defaults.value(ClipHistory::removedSecretsKey));

    // A garbled entry is removed and restores nothing.
    defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{Bytes{'{', 'x'}});
    makeHistory(true);
    load();
    EXPECT_EQ(history->items().size(), 2u);
    EXPECT_FALSE(defaults.value(ClipHistory::removedSecretsKey));

    // A quit without protected items removes the entry.
    defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{stored});
    history->saveRemovedSecrets(defaults);
    EXPECT_FALSE(defaults.value(ClipHistory::removedSecretsKey));
}

TEST_F(StoredHistoryTest, RecordsOfProtectedItemsHoldNothingOfTheirText) {
    makeHistory(true);
    for (const char* text :
         {"Card 4242 4242 4242 4242 exp 09/27 cvc 731 name Ada Lovelace", "user: ada password: Tr0ub4dor&3xY"}) {
        // Goes through the real classifier, so the records come from items as an actual copy
        // produces them.
        const PasteboardSnapshot copy{.string = text};
        history->add(Classifier::classify(copy, {}, ago(60)).asCapture()->item);
    }
    settle();
    history->saveRemovedSecrets(defaults);
    const Bytes stored = std::get<Bytes>(defaults.value(ClipHistory::removedSecretsKey)->value);
    const nlohmann::json records = nlohmann::json::parse(stored.begin(), stored.end());
    ASSERT_EQ(records.size(), 2u);
    for (const nlohmann::json& record : records) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : record.items()) keys.push_back(key);
        // An exact list, so a field added to the records fails here until it is considered. The
        // parsed object iterates its keys in sorted order, whatever their order in the stored
        // text.
        EXPECT_EQ(keys, (std::vector<std::string>{"copiedAt", "kind", "reason", "removedAt"}));
    }

    // After a restart the placeholders show their kind's name.
    history.reset();
    makeHistory(true);
    load();
    // Both have the same copy date; the one added later is listed first, and the restored
    // placeholders keep that order.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Password", "Card"}));
}

TEST_F(StoredHistoryTest, TheSavedHistoryIsPendingUntilItsLoadSucceeds) {
    seedFile({textItem("saved", ago(60))});
    makeHistory(true);
    QSignalSpy spy(history.get(), &ClipHistory::isSavedHistoryPendingChanged);
    history->expectSavedHistory();
    EXPECT_TRUE(history->isSavedHistoryPending());
    load();
    EXPECT_FALSE(history->isSavedHistoryPending());
    // One change when the history is told to expect saved items, one when the load has succeeded.
    EXPECT_EQ(spy.count(), 2);

    // Loaded again, the list is assigned as it stands: the version rises, the items are not said to change.
    QSignalSpy itemsSpy(history.get(), &ClipHistory::itemsChanged);
    QSignalSpy versionSpy(history.get(), &ClipHistory::versionChanged);
    const std::int64_t version = history->version();
    load();
    EXPECT_EQ(titles(), std::vector<std::string>{"saved"});
    EXPECT_EQ(history->version(), version + 1);
    EXPECT_EQ(versionSpy.count(), 1);
    // Views that follow itemsChanged are left alone when a load brings nothing new.
    EXPECT_EQ(itemsSpy.count(), 0);
}

// The bytes of the ten pictures added last are kept in memory, so that pasting or previewing what was just copied
// reads nothing from the file; older ones are read from it.
TEST_F(StoredHistoryTest, TheBytesOfTheTenNewestPicturesAreAnsweredFromMemory) {
    makeHistory(true);
    std::vector<Uuid> ids;
    // Eleven pictures, each newer than the last, so that exactly one, picture 0, falls outside the
    // ten kept in memory.
    for (int i = 0; i < 11; ++i)
        ids.push_back(history->add(imageItem("pic " + std::to_string(i), ago(20 - i)), blobOf(std::to_string(i))).id);
    settle();
    for (int i = 0; i < 11; ++i) {
        std::string answered;
        history->blob(ids[i], history.get(), [&](ClipHistory::Blob blob) { answered = textOf(blob); });
        // Checked before settle(): a picture in memory is answered within the call, while picture
        // 0 has no answer yet and gets it from the file once the store has run.
        EXPECT_EQ(answered, i == 0 ? "" : std::to_string(i)) << "at once: picture " << i;
        settle();
        EXPECT_EQ(answered, std::to_string(i)) << "picture " << i;
    }
}

TEST_F(StoredHistoryTest, MaskedLabelsThatAnEarlierVersionRecordedAreDroppedAtStart) {
    const std::string earlier =
        R"([{"kind":"card","maskedLabel":"Card •••• 4242 exp 09/27 cvc 731","copiedAt":1,"removedAt":2,)"
        R"("reason":"quit","sourceAppName":"Notes"}])";
    // No store is needed, because the records live in the defaults.
    makeHistory(false);
    const auto scrub = [&](const Bytes& stored) {
        defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{stored});
        history->scrubRemovedSecrets(defaults);
        settle();
        const std::optional<DefaultsValue> kept = defaults.value(ClipHistory::removedSecretsKey);
        return kept ? std::optional(std::get<Bytes>(kept->value)) : std::nullopt;
    };
    const std::optional<Bytes> scrubbed = scrub(Bytes(earlier.begin(), earlier.end()));
    ASSERT_TRUE(scrubbed);
    // Only the label is dropped; the source app's name stays. The dates turn from 1 and 2 into 1.0
    // and 2.0 because the records are decoded and encoded again.
    EXPECT_EQ(std::string(scrubbed->begin(), scrubbed->end()),
              R"([{"kind":"card","copiedAt":1.0,"removedAt":2.0,"reason":"quit","sourceAppName":"Notes"}])");

    // What cannot be read goes; what holds nothing more stays as it is.
    EXPECT_FALSE(scrub(Bytes{'{', 'x'}));
    EXPECT_EQ(scrub(*scrubbed), scrubbed);

    // Taken by the load (or written anew at a quit) while they are read: left as they are now.
    defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{Bytes(earlier.begin(), earlier.end())});
    history->scrubRemovedSecrets(defaults);
    // Removes the entry between the start of the scrub and its end. Writing the scrubbed bytes
    // regardless would bring back records that were already used.
    defaults.remove(ClipHistory::removedSecretsKey);
    settle();
    EXPECT_FALSE(defaults.value(ClipHistory::removedSecretsKey));
}

TEST_F(StoredHistoryTest, LoadClearsLegacyPinsAndTitles) {
    ClipItem pinned = textItem("pinned", ago(3));
    pinned.isPinned = true;
    // Not zero, so that the reset checked below can be seen.
    pinned.pinOrder = 2;
    ClipItem titled = textItem("titled", ago(2));
    titled.customTitle = "My title";
    seedFile({pinned, titled, textItem("plain", ago(1))});

    makeHistory(true);
    load();
    EXPECT_EQ(history->version(), 1 + 3 + 3) << "the load, then three writes per item";
    // Looks at the list and at the file, since clearing the fields only in memory would let them
    // return with the next load.
    for (const std::vector<ClipItem>& items : {history->items(), storedItems()})
        for (const ClipItem& item : items) {
            EXPECT_FALSE(item.isPinned);
            EXPECT_EQ(item.pinOrder, 0);
            EXPECT_FALSE(item.customTitle);
        }
}

// Every file under the folder (database, its journal, temporary files) that holds `needle`.
std::vector<std::string> filesHolding(const std::filesystem::path& folder, const std::string& needle) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // Reads the file as raw bytes and searches them as they are, so it finds the value only
        // where it was written unencrypted.
        const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (contents.find(needle) != std::string::npos) found.push_back(entry.path().filename());
    }
    return found;
}

TEST_F(StoredHistoryTest, NoProtectedValueEverReachesTheDisk) {
    const std::string value = "Zq-9041-never-on-disk";
    makeHistory(true);
    history->setStorageDirectory(folder);
    history->startMaintenance([] { return 10; });
    history->add(textItem("before", ago(50)));
    const ClipItem picture = history->add(imageItem("pic", ago(40)), blobOf("pixels"));
    ASSERT_TRUE(temporaryFiles.write(Bytes{'p', 'x'}, "pic", "public.png"));

    // A protected copy goes through everything an item can go through.
    ClipItem secret = history->add(secretItem(value, ago(30), time.now() + 90));
    history->moveToTop(secret.id);
    history->setPastedFormat("plain", secret.id);
    // The value is handed in as recognized text too, a second field through which it could reach a
    // save.
    history->setLiveText(value, secret.id);
    ClipHistory::Removal removal = *history->remove(secret.id);
    advance(Seconds(9));
    history->restore(removal);
    // With the 9 seconds before the undo this makes 109, past the 90 the item was given, so the
    // loop has wiped it.
    advance(Seconds(100));
    ASSERT_TRUE(history->item(secret.id)->isExpired());
    // The same value copied again, this time wiped by the screen lock and not by its expiry.
    secret = history->add(secretItem(value, time.now(), time.now() + 90));
    history->removeSecrets();
    // Contains the value searched for, so one search covers both. This item is still live at the
    // end and takes the quit's path into the records.
    history->add(secretItem(value + "!", time.now(), time.now() + 90));
    history->add(textItem("after", time.now()));
    history->moveToTop(picture.id);
    settle();

    // Searched while the store is still open, when SQLite's journal files may exist, and again
    // after the history is destroyed, since closing can write to the database once more.
    EXPECT_EQ(filesHolding(folder, value), std::vector<std::string>{});
    history->saveRemovedSecrets(defaults);
    history.reset();
    EXPECT_EQ(filesHolding(folder, value), std::vector<std::string>{});

    // Nor in the sealed rows.
    const std::vector<ClipItem> stored = storedItems();
    // "before", the picture and "after". The rows are checked in decoded form because the search
    // through the files cannot see into sealed ones.
    EXPECT_EQ(stored.size(), 3u);
    for (const ClipItem& item : stored) {
        EXPECT_NE(item.kind(), ClipKind::secret);
        EXPECT_EQ(ItemJson::encode(item).find(value), std::string::npos);
    }
    // The defaults are a separate place from the folder, so the records are searched on their own.
    const Bytes records = std::get<Bytes>(defaults.value(ClipHistory::removedSecretsKey)->value);
    EXPECT_EQ(std::string(records.begin(), records.end()).find(value), std::string::npos);
}

}  // namespace
