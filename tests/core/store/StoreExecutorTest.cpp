/*
 * Drives an executor that runs store operations on a thread of its own and hands the outcome of
 * each one to a completion. A test submits pairs of operation and completion, then calls `drain()`
 * or destroys the executor, and only then reads the locals that the completions wrote. Most of
 * those locals are plain variables without a lock, so a check placed before that point would race
 * with the executor's thread. The lock tests hold the database file through a `HeldLock` and look
 * at which operations ran and which error their completions received.
 */
#include "core/store/StoreExecutor.h"
#include "tests/core/store/StoreTestSupport.h"
#include "tests/support/HeldLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Gives the store no file path, so tests that use it need no folder. The random key is not kept,
// because nothing opens the data a second time.
std::unique_ptr<HistoryStore> memoryStore() {
    return std::make_unique<HistoryStore>(std::nullopt, SymmetricKey::random());
}

TEST(StoreExecutor, RunsOperationsOneAtATimeInCallOrderOffTheCallersThread) {
    StoreExecutor executor(memoryStore());
    const ClipItem a = textItem("a", 1), b = textItem("b", 2);

    // The vector and the two flags are written on the executor's thread and read here only after
    // `drain()`. `running` is atomic because it has to count correctly in the very case it looks
    // for, two operations at once.
    std::vector<int> completed;
    std::atomic<int> running = 0;
    bool overlapped = false;
    bool onCallersThread = false;
    const std::thread::id caller = std::this_thread::get_id();
    auto track = [&](int index) {
        return [&, index](auto&& outcome) {
            // `value()` throws when the operation failed, so the index is then not recorded and
            // the comparison with `expected` fails.
            outcome.value();
            completed.push_back(index);
            onCallersThread = onCallersThread || std::this_thread::get_id() == caller;
        };
    };
    auto guarded = [&](auto operation) {
        // The operation is copied into the wrapper because it runs after `guarded` has returned;
        // the locals captured by reference live until the end of the test.
        return [&, operation](HistoryStore& store) {
            // `fetch_add` returns the count before the increment: 0 when no other operation is
            // inside, anything else when two overlap. Once `overlapped` is true the increment is
            // skipped, which does no harm because the flag stays set.
            overlapped = overlapped || running.fetch_add(1) != 0;
            operation(store);
            running.fetch_sub(1);
        };
    };

    // Every save is followed by a delete of the same item; only the last save of `a` may survive.
    for (int round = 0; round < 50; ++round) {
        // Each round takes four consecutive indices: round 0 has 0 to 3 and round 49 has 196 to
        // 199. That leaves 200 for the last save.
        executor.submit(guarded([&](HistoryStore& store) { store.save(a, std::nullopt); }), track(4 * round));
        executor.submit(guarded([&](HistoryStore& store) { store.save(b, std::nullopt); }), track(4 * round + 1));
        executor.submit(guarded([&](HistoryStore& store) { store.remove(a.id); }), track(4 * round + 2));
        // Deletes `b` through the form that takes a list of ids, so that both forms of `remove`
        // pass through the queue.
        executor.submit(guarded([&](HistoryStore& store) { store.remove(std::vector<Uuid>{b.id}); }),
                        track(4 * round + 3));
    }
    executor.submit(guarded([&](HistoryStore& store) { store.save(a, std::nullopt); }), track(200));
    std::vector<ClipItem> loaded;
    // Queued last, so it sees the result of everything before it. It is not tracked, which is why
    // `completed` holds 201 entries and not 202.
    executor.submit([](HistoryStore& store) { return store.loadAll(); },
                    [&](StoreOutcome<std::vector<ClipItem>> outcome) { loaded = outcome.value(); });
    executor.drain();

    std::vector<int> expected(201);
    for (int i = 0; i <= 200; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(completed, expected);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCallersThread);
    EXPECT_THAT(loaded, ::testing::ElementsAre(a));
}

TEST(StoreExecutor, HandsFailuresToTheCompletion) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "History.sqlite";
    { HistoryStore(file, SymmetricKey::random()); }
    // `RawDatabase` does not create files, so a store has to have made this one first. With this
    // user version, operations on the file fail with `newerFormat()`.
    RawDatabase(file).exec("PRAGMA user_version = 7");

    // Opening the store on this file is expected not to throw here; the failure reaches the caller
    // through the completions.
    StoreExecutor executor(std::make_unique<HistoryStore>(file, SymmetricKey::random()));
    std::exception_ptr saveError;
    std::optional<int> purged;
    executor.submit([](HistoryStore& store) { store.save(textItem("x", 1), std::nullopt); },
                    [&](StoreOutcome<void> outcome) { saveError = outcome.error(); });
    executor.submit([](HistoryStore& store) { return store.purge(Date{10}); },
                    [&](StoreOutcome<int> outcome) {
                        EXPECT_THROW(outcome.value(), StoreError);
                        // Three results can be told apart: unset if the completion never ran, 1
                        // for success and 0 for failure. Comparing with 0 therefore shows both
                        // that it ran and that the operation failed.
                        purged = outcome.succeeded() ? 1 : 0;
                    });
    executor.drain();

    // Stops the test on a null pointer, since `std::rethrow_exception` must not be given one.
    ASSERT_TRUE(saveError);
    try {
        std::rethrow_exception(saveError);
    } catch (const StoreError& error) {
        EXPECT_EQ(error, StoreError::newerFormat());
    }
    EXPECT_EQ(purged, 0);
}

// Another program holds the file for writing: the first save waits for the lock and fails; the saves queued behind
// it meanwhile fail at once without touching the file; once the lock is gone, saves run again.
TEST(StoreExecutor, OperationsQueuedBehindOneThatMetALockFailWithoutWaitingAgain) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "History.sqlite";
    const SymmetricKey key = SymmetricKey::random();
    StoreExecutor executor(std::make_unique<HistoryStore>(file, key));
    // The store is already open when the lock is taken, so it is the first save that meets the
    // lock and not the opening.
    HeldLock lock(file, HeldLock::Kind::transaction);

    // Everything is queued before the first save starts.
    std::promise<void> queued;
    // The first operation blocks the executor's thread until `queued` is set, so all four saves
    // are waiting before one of them starts. A shared future can be copied along with the lambda,
    // which a plain one cannot. `set_value()` has to come before `drain()`, or the queue would
    // never empty.
    executor.submit([gate = queued.get_future().share()](HistoryStore&) { gate.wait(); }, [](StoreOutcome<void>) {});
    std::atomic<int> ran = 0;
    std::vector<bool> locked;
    for (int i = 0; i < 4; ++i)
        executor.submit(
            [&, i](HistoryStore& store) {
                // Counted before the save, so that an operation whose save throws still counts as
                // run.
                ++ran;
                store.save(textItem("copy " + std::to_string(i), i), std::nullopt);
            },
            [&](StoreOutcome<void> outcome) { locked.push_back(StoreError::isLocked(outcome.error())); });
    queued.set_value();
    executor.drain();
    // Only the first save was entered. The other three completions received the lock error
    // although their operations were never called, so `locked` still has four entries.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(locked, std::vector<bool>(4, true));

    lock.release();
    executor.submit([&](HistoryStore& store) { store.save(textItem("later", 9), std::nullopt); },
                    [&](StoreOutcome<void> outcome) { locked.push_back(!outcome.succeeded()); });
    executor.drain();
    EXPECT_FALSE(locked.back());
    // A second store with the same key reads the file back: the four failed saves were not
    // repeated later, so only the new item is there.
    const std::vector<ClipItem> stored = HistoryStore(file, key).loadAll();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().title(), "later");
}

// A file that another program held locked in exclusive mode when the store was to be opened: operations fail with
// that lock until it goes, then the store opens and works on the file as it stands.
TEST(StoreExecutor, AStoreThatCouldNotBeOpenedForALockOpensOnceItGoes) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "History.sqlite";
    const SymmetricKey key = SymmetricKey::random();
    // The temporary store is destroyed at the end of this statement, before the lock is taken.
    HistoryStore(file, key).save(textItem("saved", 1), std::nullopt);
    // Held in an optional so that `reset()` can let go of the lock in the middle of the test.
    std::optional<HeldLock> lock(std::in_place, file, HeldLock::Kind::exclusiveMode);
    // Shows that opening the file directly fails under this lock, so the executor below really
    // does start without a usable store.
    try {
        HistoryStore store(file, key);
        ADD_FAILURE() << "opened under the lock";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.isLocked()) << error.what();
    }

    // Takes a function that makes the store, since the constructor would throw at this point. It
    // refers to `file` and `key`, which are declared earlier and so outlive the executor.
    StoreExecutor executor([&] { return std::make_unique<HistoryStore>(file, key); });
    std::vector<std::string> loaded;
    // Drains before returning, so each call adds exactly one entry: the title of the first item,
    // or the kind of failure.
    const auto load = [&] {
        executor.submit([](HistoryStore& store) { return store.loadAll(); },
                        [&](StoreOutcome<std::vector<ClipItem>> outcome) {
                            if (outcome.succeeded())
                                loaded.push_back(outcome.value().at(0).title());
                            else
                                loaded.push_back(StoreError::isLocked(outcome.error()) ? "locked" : "failed");
                        });
        executor.drain();
    };
    load();
    lock.reset();
    load();
    EXPECT_EQ(loaded, (std::vector<std::string>{"locked", "saved"}));
}

TEST(StoreExecutor, KeepsGoingAfterAThrowingCompletionAndFinishesTheQueueWhenDestroyed) {
    // Declared outside the block because completions still write to it while the executor is being
    // destroyed.
    int ran = 0;
    {
        StoreExecutor executor(memoryStore());
        // The exception from this completion must neither end the executor's thread nor keep the
        // 100 operations behind it from running.
        executor.submit([](HistoryStore&) {}, [](StoreOutcome<void>) { throw std::runtime_error("completion"); });
        for (int i = 0; i < 100; ++i)
            executor.submit([](HistoryStore& store) { return store.sizes().size(); },
                            [&](StoreOutcome<std::size_t> outcome) { ran += outcome.succeeded() ? 1 : 0; });
    }
    // Nothing called `drain()`, so a count of 100 means the destructor finished the queue before
    // it returned.
    EXPECT_EQ(ran, 100);
}

}  // namespace
