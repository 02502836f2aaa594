#include "app/base/history/HistoryPersistence.h"

#include "app/base/history/HistoryMaintenance.h"
#include "app/base/history/RemovedSecretRecords.h"
#include "core/store/HistoryLimits.h"
#include "core/support/Log.h"
#include "platform/Defaults.h"

#include <malloc.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>

namespace vanto {

namespace {

constexpr double secondsPerDay = 86400.0;

std::string removedOverLimits(std::size_t count) {
    return "Removed " + std::to_string(count) + (count == 1 ? " item" : " items") + " over the history limits";
}

// The items a session holds, by id and by content key.
struct SessionContent {
    std::unordered_set<Uuid> ids;
    std::unordered_set<std::string> keys;

    explicit SessionContent(const std::vector<ClipItem>& items) {
        for (const ClipItem& item : items) {
            ids.insert(item.id);
            keys.insert(item.contentKey);
        }
    }
    // A stored item that gives way to the session's own.
    bool holds(const ClipItem& item) const { return ids.contains(item.id) || keys.contains(item.contentKey); }
};

// What became of the displaced rows that a save carried.
struct CarriedRows {
    // Deleted, or tried on their own and failed: no longer due either way.
    bool isSettled = false;
    std::exception_ptr failure;
};

// Saves the item and deletes the displaced rows in one transaction. Rows that cannot be deleted must not hold back
// the copy: when the two fail together for another reason than the file's blockage, each is made on its own.
void saveDeletingDisplaced(HistoryStore& store, const ClipItem& item, const std::optional<Bytes>& bytes,
                           const std::vector<Uuid>& displaced, CarriedRows& carried) {
    try {
        store.save(item, bytes, displaced);
        carried.isSettled = true;
        return;
    } catch (...) {
        if (WriteQueue::blockageOf(std::current_exception()) != WriteQueue::Blockage::none) throw;
    }
    try {
        store.remove(displaced);
    } catch (...) {
        if (WriteQueue::blockageOf(std::current_exception()) != WriteQueue::Blockage::none) throw;
        carried.failure = std::current_exception();
    }
    carried.isSettled = true;
    store.save(item, bytes);
}

}  // namespace

HistoryPersistence::HistoryPersistence(Clock& clock, Scheduler& scheduler, HistoryList& list, HistoryWriter& writer,
                                       BlobCache& blobs, Events events)
    : m_clock(clock),
      m_scheduler(scheduler),
      m_list(list),
      m_writer(writer),
      m_blobs(blobs),
      m_events(std::move(events)) {}

HistoryPersistence::~HistoryPersistence() {
    m_limitCheck.cancel();
}

// What a load read.
struct HistoryPersistence::LoadedRows {
    HistoryStore::Newest newest;
    // The purge met a file that could be read but not written: the rows it would have deleted were read too.
    bool isPurgeLate = false;
    // The records of protected items removed at the last quit were read (RemovedSecretRecords), and these are their
    // placeholders.
    bool hasRemovedSecrets = false;
    std::vector<ClipItem> removedSecrets;
};

void HistoryPersistence::load(int retentionDays, Defaults& defaults, std::function<void()> done) {
    if (!m_writer.hasStore()) {
        if (done) done();
        return;
    }
    // Called once: at once when the load has to wait for the file, as the history is in use meanwhile with what
    // the session holds.
    const auto finish = [once = std::make_shared<std::function<void()>>(std::move(done))] {
        if (*once) std::exchange(*once, {})();
    };
    m_clearsDuringLoad = ClearsDuringLoad{};
    // Made when its turn comes, so that the retention and the session's items are those of that moment. The rows the
    // limits displaced go first: they must not be read back.
    m_writer.writeWhenDue(
        [this, retentionDays, &defaults, finish]() -> std::optional<WriteQueue::Run> {
            const Date cutoff = m_clock.now() - retentionDays * secondsPerDay;
            // Stored items that the session holds already, or copied again, give way to it (see mergedWithSession):
            // they do not count towards the rows read.
            const auto counts = [session = std::make_shared<const SessionContent>(m_list.items())](
                                    const ClipItem& item) { return !session->holds(item); };
            auto rows = std::make_shared<LoadedRows>();
            // Decoded beside the rows, as there may be any number of records.
            std::optional<Bytes> removedSecrets = RemovedSecretRecords::stored(defaults);
            rows->hasRemovedSecrets = removedSecrets.has_value();
            return WriteQueue::Run{
                .work =
                    [cutoff, counts, rows, removedSecrets = std::move(removedSecrets),
                     now = m_clock.now()](HistoryStore& store) {
                        if (removedSecrets)
                            rows->removedSecrets = RemovedSecretRecords::placeholders(
                                *removedSecrets, now, HistoryMaintenance::placeholderLifetime,
                                static_cast<std::size_t>(HistoryLimits::maximumItems));
                        try {
                            if (!store.isReadOnly()) store.purge(cutoff);
                        } catch (...) {
                            // A file that still lets itself be read; the rows go once it can be written.
                            if (WriteQueue::blockageOf(std::current_exception()) == WriteQueue::Blockage::none) throw;
                            rows->isPurgeLate = true;
                        }
                        // Rows beyond the count limit are dropped before they are opened: a file that holds far more
                        // rows than the limits keep (an older version, a lowered limit, a restore) costs no more.
                        rows->newest = store.loadNewest(static_cast<std::size_t>(HistoryLimits::maximumItems), counts);
                    },
                .done =
                    [this, cutoff, rows, &defaults, finish](const std::exception_ptr& error) {
                        if (error) {
                            Log::error(Log::Category::store)
                                << "Loading history failed: " << HistoryWriter::describe(error);
                            m_clearsDuringLoad.reset();
                            finish();
                            return;
                        }
                        loaded(std::move(*rows), cutoff, defaults, finish);
                    }};
        },
        finish);
}

void HistoryPersistence::loaded(LoadedRows rows, Date cutoff, Defaults& defaults, std::function<void()> done) {
    if (const std::optional<ClearsDuringLoad> clears = std::exchange(m_clearsDuringLoad, std::nullopt)) {
        // Clearing everything empties the file after this load; a cleared kind's rows were unknown until now.
        std::vector<Uuid> cleared;
        std::erase_if(rows.newest.items, [&](const ClipItem& item) {
            if (clears->all) return true;
            if (std::ranges::find(clears->categories, StorageBreakdown::category(item)) == clears->categories.end())
                return false;
            cleared.push_back(item.id);
            return true;
        });
        if (!cleared.empty()) m_writer.remove(std::move(cleared), "Clearing a kind failed: ");
    }
    if (rows.isPurgeLate) {
        std::erase_if(rows.newest.items, [&](const ClipItem& item) { return item.copiedAt < cutoff; });
        m_writer.write([cutoff](HistoryStore& store) { store.purge(cutoff); }, {});
    }
    m_list.assignItems(mergedWithSession(std::move(rows.newest.items)));
    m_events.savedHistoryRead();
    if (rows.hasRemovedSecrets) restoreRemovedSecrets(defaults, std::move(rows.removedSecrets));
    unpinLegacyItems();
    auto logged = [this, done] {
        Log::info(Log::Category::store) << "History loaded: " << static_cast<long long>(m_list.items().size())
                                        << " items";
        if (done) done();
    };
    if (!rows.newest.unreadBefore) {
        enforceLimits(logged);
        return;
    }
    limitLoadedHistory(*rows.newest.unreadBefore, logged);
}

// After a load that left rows unread: at least 2000 items in memory are newer than any of those rows, so the
// limits keep none of them and only the sizes of the rows read count. The unread rows are deleted once the
// history is in use, as deleting many rows (each overwritten) takes seconds.
void HistoryPersistence::limitLoadedHistory(double unreadBefore, std::function<void()> done) {
    m_writer.read(
        [unreadBefore](HistoryStore& store) { return store.sizesFrom(unreadBefore); },
        [this, unreadBefore, done](StoreOutcome<Sizes> outcome) {
            applyLimits(outcome.succeeded() ? std::move(outcome.value()) : Sizes{}, [this, unreadBefore, done] {
                // Reading a large file leaves much of the heap free but held: give it back.
                ::malloc_trim(0);
                if (done) done();
                auto removed = std::make_shared<int>(0);
                m_writer.write(
                    [unreadBefore, removed](HistoryStore& store) { *removed = store.removeBefore(unreadBefore); },
                    [removed](const std::exception_ptr& error) {
                        if (error)
                            Log::error(Log::Category::store)
                                << "Removing items over the limits failed: " << HistoryWriter::describe(error);
                        else
                            Log::info(Log::Category::store) << removedOverLimits(std::size_t(*removed));
                    });
            });
        });
}

// At start-up the session holds nothing and this is the loaded list. When the store came late, the session's items
// stay (they were saved already) and the stored history joins them by copy date; a stored item whose content the
// session copied again gives way, as an older copy does.
std::vector<ClipItem> HistoryPersistence::mergedWithSession(std::vector<ClipItem> loaded) {
    if (m_list.items().empty()) return loaded;
    const SessionContent session(m_list.items());
    std::vector<ClipItem> stored;
    std::vector<Uuid> superseded;
    for (ClipItem& item : loaded) {
        if (session.ids.contains(item.id)) continue;
        if (session.keys.contains(item.contentKey))
            superseded.push_back(item.id);
        else
            stored.push_back(std::move(item));
    }
    if (!superseded.empty()) m_writer.remove(std::move(superseded), "Removing repeated items failed: ");

    std::vector<ClipItem> merged;
    merged.reserve(m_list.items().size() + stored.size());
    auto next = stored.begin();
    for (const ClipItem& item : m_list.items()) {
        // On equal dates the session's item comes first.
        for (; next != stored.end() && next->copiedAt > item.copiedAt; ++next) merged.push_back(std::move(*next));
        merged.push_back(item);
    }
    std::move(next, stored.end(), std::back_inserter(merged));
    return merged;
}

void HistoryPersistence::restoreRemovedSecrets(Defaults& defaults, std::vector<ClipItem> placeholders) {
    // Used once, whatever it held.
    defaults.remove(RemovedSecretRecords::key);
    if (placeholders.empty()) return;
    m_list.writeItems(
        [&](std::vector<ClipItem>& items) { RemovedSecretRecords::insert(items, std::move(placeholders)); });
}

void HistoryPersistence::unpinLegacyItems() {
    const std::size_t count = m_list.items().size();
    for (std::size_t index = 0; index < count; ++index) {
        if (!m_list.items()[index].isPinned && !m_list.items()[index].customTitle) continue;
        m_list.writeItems([&](std::vector<ClipItem>& items) { items[index].isPinned = false; });
        m_list.writeItems([&](std::vector<ClipItem>& items) { items[index].pinOrder = 0; });
        m_list.writeItems([&](std::vector<ClipItem>& items) { items[index].customTitle.reset(); });
        save(m_list.items()[index], nullptr);
    }
}

void HistoryPersistence::save(const ClipItem& item, Blob blob) {
    if (!item.isPersistable()) return;
    // Bytes stay in memory until a save that carries them succeeds; a blob whose save failed rides along with the
    // item's next save.
    if (blob) m_blobs.hold(item.id, blob);
    if (!m_writer.hasStore()) return;
    // Written as the item is listed when its turn comes: a save that waited writes its latest change.
    m_writer.save(item.id, [this, id = item.id]() -> std::optional<WriteQueue::Run> {
        const std::optional<std::size_t> index = m_list.indexOf(id);
        // Removed meanwhile: its deletion follows, or an undo saves it again.
        if (!index) return std::nullopt;
        const Blob held = m_blobs.held(id);
        // Taken again at each attempt: they stay due until a save or a deletion of their own has dealt with them.
        const std::vector<Uuid> displaced = m_displacedRows;
        auto carried = std::make_shared<CarriedRows>();
        // The item is copied by the store's thread, not here: a text may hold megabytes.
        auto work = [listed = m_list.lend(*index), held, displaced, carried](HistoryStore& store) {
            const ClipItem item = listed->take();
            saveDeletingDisplaced(store, item, held ? std::optional<Bytes>(*held) : std::nullopt, displaced, *carried);
        };
        auto done = [this, id, held, displaced, carried](const std::exception_ptr& error) {
            if (carried->failure)
                Log::error(Log::Category::store)
                    << "Removing items over the limits failed: " << HistoryWriter::describe(carried->failure);
            if (carried->isSettled) displacedRowsSettled(displaced);
            saveEnded(id, held, error);
        };
        return WriteQueue::Run{.work = std::move(work), .done = std::move(done)};
    });
}

void HistoryPersistence::displacedRowsSettled(const std::vector<Uuid>& ids) {
    std::erase_if(m_displacedRows, [&](const Uuid& id) { return std::ranges::find(ids, id) != ids.end(); });
}

void HistoryPersistence::deleteDisplacedRows() {
    if (m_displacedRows.empty()) return;
    m_writer.remove(std::exchange(m_displacedRows, {}), "Removing items over the limits failed: ");
}

void HistoryPersistence::saveEnded(const Uuid& id, const Blob& blob, const std::exception_ptr& error) {
    if (!error) {
        m_blobs.release(id, blob);
        return;
    }
    Log::error(Log::Category::store) << "Saving failed: " << HistoryWriter::describe(error);
}

void HistoryPersistence::enforceLimits(std::function<void()> done) {
    enforceLimits(std::move(done), OverflowRows::deleteAtOnce);
}

void HistoryPersistence::enforceLimits(std::function<void()> done, OverflowRows rows) {
    if (!m_writer.hasStore()) {
        applyLimits({}, std::move(done), rows);
        return;
    }
    m_writer.read([](HistoryStore& store) { return store.sizes(); },
                  [this, rows, done](StoreOutcome<Sizes> outcome) {
                      applyLimits(outcome.succeeded() ? std::move(outcome.value()) : Sizes{}, done, rows);
                  });
}

void HistoryPersistence::applyLimits(Sizes storedSizes, std::function<void()> done, OverflowRows rows) {
    // Bytes held in memory count as well: without a usable store they are what the history holds.
    Sizes sizes = std::move(storedSizes);
    for (const auto& [id, blob] : m_blobs.heldBlobs()) {
        std::int64_t& size = sizes[id];
        size = std::max(size, static_cast<std::int64_t>(blob->size()));
    }

    std::vector<HistoryLimits::Entry> entries;
    entries.reserve(m_list.items().size());
    for (const ClipItem& item : m_list.items()) {
        const auto size = sizes.find(item.id);
        entries.push_back({.id = item.id,
                           .copiedAt = item.copiedAt,
                           .isMedia = item.kind() == ClipKind::media,
                           .byteCount = size == sizes.end() ? 0 : size->second});
    }
    const std::vector<Uuid> overflow = HistoryLimits::overflow(entries);
    if (!overflow.empty()) {
        const std::unordered_set<Uuid> removed(overflow.begin(), overflow.end());
        m_list.removeItemsIf([&](const ClipItem& item) { return removed.contains(item.id); });
        Log::info(Log::Category::store) << removedOverLimits(overflow.size());
        // The rows follow in turn; what is listed does not wait for them (the file may not take writes now).
        if (m_writer.hasStore() && rows == OverflowRows::deleteWithNextSave)
            m_displacedRows.insert(m_displacedRows.end(), overflow.begin(), overflow.end());
        else if (m_writer.hasStore())
            m_writer.remove(overflow, "Removing items over the limits failed: ");
    }
    setStorage(StorageBreakdown(m_list.items(), sizes));
    if (done) done();
}

void HistoryPersistence::recountStorage() {
    enforceLimits({}, OverflowRows::deleteWithNextSave);
}

void HistoryPersistence::setStorage(StorageBreakdown storage) {
    if (storage == m_storage) return;
    m_storage = std::move(storage);
    m_events.storageChanged();
}

void HistoryPersistence::listCleared() {
    if (m_clearsDuringLoad) m_clearsDuringLoad->all = true;
}

void HistoryPersistence::kindCleared(StorageBreakdown::Category category) {
    if (m_clearsDuringLoad) m_clearsDuringLoad->categories.push_back(category);
}

void HistoryPersistence::scheduleLimitCheck() {
    m_limitCheck.cancel();
    // Copies bring it, so a copy follows it soon: at the limits, each copy's save takes the rows the last one
    // displaced.
    m_limitCheck = m_scheduler.after(limitCheckDelay, [this] { recountStorage(); });
}

void HistoryPersistence::purge(int olderThanDays) {
    const Date cutoff = m_clock.now() - olderThanDays * secondsPerDay;
    m_list.removeItemsIf([&](const ClipItem& item) { return item.copiedAt < cutoff; });
    if (!m_writer.hasStore()) {
        enforceLimits();
        return;
    }
    // Its failure is not told: the next purge deletes those rows.
    m_writer.write([cutoff](HistoryStore& store) { store.purge(cutoff); },
                   [this](const std::exception_ptr&) { enforceLimits(); });
}

}  // namespace vanto
