// Writes reach the store in the order they were made, whatever stands in the way of the file for a while.
#include "app/base/history/WriteQueue.h"
#include "tests/app/base/history/HistoryTesting.h"
#include "tests/core/store/StoreTestSupport.h"
#include "tests/support/HeldLock.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <mutex>

using namespace vanto;
using namespace vanto::testing;

namespace {

// Writes made through the queue over a store of the fixture's, each recording its name on the store's thread once
// it went through, and its outcome here.
class WriteQueueTest : public HistoryTest {
protected:
    ~WriteQueueTest() override {
        // Outcomes still on their way go with the context, after the store.
        m_store.reset();
        executor = nullptr;
    }

    void useStore(std::unique_ptr<HistoryStore> store) {
        m_store = std::make_unique<StoreExecutor>(std::move(store));
        executor = m_store.get();
        queue.setStore(executor);
    }

    // A write that runs `work` on the store; while `refusals` lasts, it meets a lock held elsewhere instead.
    WriteQueue::Make write(const std::string& name, std::function<void(HistoryStore&)> work = {}) {
        return [this, name, work]() -> std::optional<WriteQueue::Run> {
            ++made[name];
            return WriteQueue::Run{.work =
                                       [this, name, work](HistoryStore& store) {
                                           if (refusals > 0) {
                                               --refusals;
                                               throw StoreError::sqlite(5, "database is locked");
                                           }
                                           if (work) work(store);
                                           std::lock_guard lock(m_mutex);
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

enum class Cause { lock, fullDisk, readOnlyFile };

std::string causeName(const ::testing::TestParamInfo<Cause>& info) {
    const char* names[] = {"Lock", "FullDisk", "ReadOnlyFile"};
    return names[static_cast<int>(info.param)];
}

// A small file system of its own, mounted for the test: a disk that really fills up.
class SmallDisk {
public:
    static constexpr std::size_t size = 8 * 1024 * 1024;

    explicit SmallDisk(std::filesystem::path folder) : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        const std::string options = "size=" + std::to_string(size) + ",mode=0700";
        isMounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (isMounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    // Takes every byte left, as other files would.
    void fill() {
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        for (std::size_t written = 0; written < size && filler.write(block.data(), block.size());
             written += block.size())
            filler.flush();
    }
    void free() { std::filesystem::remove(m_folder / "filler"); }

    bool isMounted = false;

private:
    std::filesystem::path m_folder;
};

// The file stops taking writes for real, and takes them again the moment after it refused the first of three: the
// two made after it were on their way to the store's thread by then, and would go through ahead of it (the row the
// second deletes would come back with the first).
class WriteOrderTest : public WriteQueueTest, public ::testing::WithParamInterface<Cause> {
protected:
    WriteOrderTest() : disk(folder / "disk") {}
    ~WriteOrderTest() override { ::chmod(file().c_str(), 0600); }

    std::filesystem::path file() const { return folder / "disk" / "History.sqlite"; }

    // Opens the store over the file and makes the file refuse writes.
    void blockFile() {
        switch (GetParam()) {
            case Cause::lock:
                useStore(std::make_unique<HistoryStore>(file(), key));
                lock.emplace(file(), HeldLock::Kind::transaction);
                break;
            case Cause::fullDisk:
                useStore(std::make_unique<HistoryStore>(file(), key));
                disk.fill();
                break;
            case Cause::readOnlyFile: {
                HistoryStore(file(), key).save(textItem("made before", time.now()), std::nullopt);
                ::chmod(file().c_str(), 0400);
                // The store and its thread, made now, are bound by the file's mode even as root.
                const ModesBindRoot asAnyUser;
                useStore(std::make_unique<HistoryStore>(file(), key));
                break;
            }
        }
    }
    void unblockFile() {
        if (lock) lock->release();
        disk.free();
        ::chmod(file().c_str(), 0600);
    }
    WriteQueue::Blockage expected() const {
        const WriteQueue::Blockage blockages[] = {WriteQueue::Blockage::locked, WriteQueue::Blockage::diskFull,
                                                  WriteQueue::Blockage::readOnly};
        return blockages[static_cast<int>(GetParam())];
    }

    SmallDisk disk;
    std::optional<HeldLock> lock;
};

TEST_P(WriteOrderTest, WritesMadeAfterOneThatMetABlockageWaitBehindItThoughTheFileWouldTakeThem) {
    if (GetParam() == Cause::fullDisk && !disk.isMounted) GTEST_SKIP() << "mounting a small disk needs root";
    blockFile();
    const ClipItem removed = textItem("saved, then removed", time.now());
    const ClipItem kept = textItem("kept", time.now());
    // More than a full disk has room for.
    const Bytes picture(1024 * 1024, 0x5A);
    queue.save(removed.id, write("first", [&](HistoryStore& store) {
                   try {
                       store.save(removed, picture);
                   } catch (...) {
                       unblockFile();
                       throw;
                   }
               }));
    queue.remove(write("second", [&](HistoryStore& store) { store.remove(removed.id); }), {.ids = {removed.id}});
    queue.save(kept.id, write("third", [&](HistoryStore& store) { store.save(kept, std::nullopt); }));
    settle();
    EXPECT_EQ(written(), std::vector<std::string>{});
    EXPECT_EQ(queue.blockage(), expected());

    // Made while they wait: the earlier save of the same item gives way to the later, which writes what is listed.
    const Uuid item = Uuid::random();
    queue.save(item, write("older save"));
    queue.save(item, write("newer save"));
    EXPECT_TRUE(queue.isSaveWaiting(item));

    advance(WriteQueue::firstRetry);
    const std::vector<std::string> order = {"first", "second", "third", "newer save"};
    EXPECT_EQ(written(), order);
    EXPECT_EQ(done, order);
    EXPECT_EQ(made["older save"], 0);
    EXPECT_FALSE(queue.isSaveWaiting(item));
    EXPECT_EQ(blockages, (std::vector{expected(), WriteQueue::Blockage::none}));
    // The removed item's row is gone.
    std::vector<std::string> stored;
    for (const ClipItem& each : HistoryStore(file(), key).loadAll()) stored.push_back(each.title());
    std::erase(stored, "made before");
    EXPECT_EQ(stored, std::vector<std::string>{"kept"});

    // Free again: the next write goes at once.
    queue.write(write("fourth"));
    settle();
    EXPECT_EQ(written().back(), "fourth");
}

INSTANTIATE_TEST_SUITE_P(RefusedBy, WriteOrderTest,
                         ::testing::Values(Cause::lock, Cause::fullDisk, Cause::readOnlyFile), causeName);

TEST_F(WriteQueueTest, AWriteDroppedWhenItsTurnComesIsForgotten) {
    useStore(std::make_unique<HistoryStore>(std::nullopt, key));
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
