// Writes reach the store in the order they were made, whatever stands in the way of the file for a while.
#include "app/base/history/WriteQueue.h"
#include "tests/app/base/history/HistoryTesting.h"

#include <atomic>
#include <mutex>

using namespace vanto;
using namespace vanto::testing;

namespace {

class WriteQueueTest : public HistoryTest {
protected:
    WriteQueueTest() {
        auto store = std::make_unique<StoreExecutor>(std::make_unique<HistoryStore>(std::nullopt, key));
        executor = store.get();
        m_store = std::move(store);
        queue.setStore(executor);
    }
    ~WriteQueueTest() override {
        // Outcomes still on their way go with the context, after the store.
        m_store.reset();
        executor = nullptr;
    }

    // A write that records its name on the store's thread, and its outcome here; while `refusals` lasts, it meets
    // a lock held elsewhere instead.
    WriteQueue::Make write(const std::string& name) {
        return [this, name]() -> std::optional<WriteQueue::Run> {
            ++made[name];
            return WriteQueue::Run{.work =
                                       [this, name](HistoryStore&) {
                                           std::lock_guard lock(m_mutex);
                                           if (refusals > 0) {
                                               --refusals;
                                               throw StoreError::sqlite(5, "database is locked");
                                           }
                                           m_written.push_back(name);
                                       },
                                   .done = [this, name](const std::exception_ptr&) { done.push_back(name); }};
        };
    }
    std::vector<std::string> written() {
        std::lock_guard lock(m_mutex);
        return m_written;
    }

    QObject context;
    std::vector<WriteQueue::Blockage> blockages;
    WriteQueue queue{context, time, [this](WriteQueue::Blockage blockage, const std::exception_ptr&) {
                         blockages.push_back(blockage);
                     }};
    std::map<std::string, int> made;
    std::vector<std::string> done;
    std::atomic<int> refusals = 0;

private:
    std::unique_ptr<StoreExecutor> m_store;
    std::mutex m_mutex;
    std::vector<std::string> m_written;
};

TEST_F(WriteQueueTest, WritesMadeAfterOneThatMetABlockageWaitBehindItThoughTheFileWouldTakeThem) {
    // Only the first meets the lock: the two already on their way would find the file free.
    refusals = 1;
    queue.write(write("first"));
    queue.write(write("second"));
    queue.save(Uuid::random(), write("save"));
    settle();
    EXPECT_EQ(written(), std::vector<std::string>{});
    EXPECT_EQ(queue.blockage(), WriteQueue::Blockage::locked);

    // Made while it waits: the earlier save of the same item gives way to the later, which writes what is listed.
    const Uuid item = Uuid::random();
    queue.save(item, write("older save"));
    queue.write(write("third"));
    queue.save(item, write("newer save"));
    EXPECT_TRUE(queue.isSaveWaiting(item));

    // The first attempt meets the lock once more; the next one writes everything, in order.
    refusals = 1;
    advance(WriteQueue::firstRetry);
    EXPECT_EQ(written(), std::vector<std::string>{});
    advance(WriteQueue::firstRetry * 2);
    const std::vector<std::string> order = {"first", "second", "save", "third", "newer save"};
    EXPECT_EQ(written(), order);
    EXPECT_EQ(done, order);
    EXPECT_EQ(made["older save"], 0);
    EXPECT_FALSE(queue.isSaveWaiting(item));
    EXPECT_EQ(blockages, (std::vector{WriteQueue::Blockage::locked, WriteQueue::Blockage::none}));

    // Free again: the next write goes at once.
    queue.write(write("fourth"));
    settle();
    EXPECT_EQ(written().back(), "fourth");
}

TEST_F(WriteQueueTest, AWriteDroppedWhenItsTurnComesIsForgotten) {
    refusals = 1;
    queue.write(write("first"));
    settle();
    queue.write([] { return std::optional<WriteQueue::Run>(); });
    EXPECT_EQ(queue.unwrittenOthers(), 2u);
    advance(WriteQueue::firstRetry);
    EXPECT_EQ(written(), std::vector<std::string>{"first"});
    EXPECT_EQ(queue.unwrittenOthers(), 0u);
    EXPECT_EQ(queue.blockage(), WriteQueue::Blockage::none);
}

}  // namespace
