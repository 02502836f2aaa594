// Loading, saving, the limits, purging by age and the disk-space check.
#include "app/history/ClipHistory.h"

#include "core/model/ItemJson.h"
#include "core/store/HistoryLimits.h"
#include "core/store/StorageSpace.h"
#include "core/support/Log.h"
#include "platform/Defaults.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <malloc.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace vanto {

namespace {

constexpr double secondsPerDay = 86400.0;

bool isOutOfSpace(const std::exception_ptr& error) {
    const std::optional<StoreError> storeError = StoreError::from(error);
    return storeError && storeError->isOutOfSpace();
}

// What a load read.
struct LoadedRows {
    HistoryStore::Newest newest;
    // The purge met a file locked for writing: the rows it would have deleted were read too.
    bool isPurgeLate = false;
};

// Free bytes of the folder's volume for an ordinary user; none when it cannot be read.
std::optional<std::int64_t> availableBytes(const std::filesystem::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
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

}  // namespace

void ClipHistory::load(int retentionDays, Defaults& defaults, std::function<void()> done) {
    m_lockedLoad.reset();
    if (!m_store) {
        if (done) done();
        return;
    }
    const Date cutoff = m_clock.now() - retentionDays * secondsPerDay;
    // Stored items that the session holds already, or copied again, give way to it (see mergedWithSession): they
    // do not count towards the rows read.
    auto counts = [session = SessionContent(items())](const ClipItem& item) { return !session.holds(item); };
    submitToStore(
        [cutoff, counts = std::move(counts)](HistoryStore& store) {
            LoadedRows rows;
            try {
                if (!store.isReadOnly()) store.purge(cutoff);
            } catch (const StoreError& error) {
                // A program that holds the file for writing still lets it be read; the rows go at a later purge.
                if (!error.isLocked()) throw;
                rows.isPurgeLate = true;
            }
            // Rows beyond the count limit are dropped before they are opened: a file that holds far more rows
            // than the limits keep (an older version, a lowered limit, a restore) costs no more to load.
            rows.newest = store.loadNewest(static_cast<std::size_t>(HistoryLimits::maximumItems), counts);
            return rows;
        },
        [this, retentionDays, cutoff, &defaults, done](StoreOutcome<LoadedRows> outcome) {
            if (StoreError::isLocked(outcome.error())) {
                m_lockedLoad = LockedLoad{.retentionDays = retentionDays, .defaults = &defaults};
                fileWasLocked(outcome.error());
                // The history is in use meanwhile, with what the session holds.
                if (done) done();
                return;
            }
            if (!outcome.succeeded()) {
                Log::error(Log::Category::store) << "Loading history failed: " << describe(outcome.error());
                if (done) done();
                return;
            }
            LoadedRows& rows = outcome.value();
            if (rows.isPurgeLate)
                std::erase_if(rows.newest.items, [&](const ClipItem& item) { return item.copiedAt < cutoff; });
            assignItems(mergedWithSession(std::move(rows.newest.items)));
            if (m_isSavedHistoryPending) {
                m_isSavedHistoryPending = false;
                emit isSavedHistoryPendingChanged();
            }
            restoreRemovedSecrets(defaults);
            unpinLegacyItems();
            // Saves that waited for the lock that this load met.
            if (m_storeWait == StoreWait::locked) writeUnsaved();
            auto loaded = [this, done] {
                Log::info(Log::Category::store)
                    << "History loaded: " << static_cast<long long>(items().size()) << " items";
                if (done) done();
            };
            if (!rows.newest.unreadBefore) {
                enforceLimits(loaded);
                return;
            }
            limitLoadedHistory(*rows.newest.unreadBefore, loaded);
        });
}

// After a load that left rows unread: at least 2000 items in memory are newer than any of those rows, so the
// limits keep none of them and only the sizes of the rows read count. The unread rows are deleted once the
// history is in use, as deleting many rows (each overwritten) takes seconds.
void ClipHistory::limitLoadedHistory(double unreadBefore, std::function<void()> done) {
    submitToStore(
        [unreadBefore](HistoryStore& store) { return store.sizesFrom(unreadBefore); },
        [this, unreadBefore, done](StoreOutcome<Sizes> outcome) {
            applyLimits(outcome.succeeded() ? std::move(outcome.value()) : Sizes{}, [this, unreadBefore, done] {
                // Reading a large file leaves much of the heap free but held: give it back.
                ::malloc_trim(0);
                if (done) done();
                submitToStore([unreadBefore](HistoryStore& store) { return store.removeBefore(unreadBefore); },
                              [](StoreOutcome<int> removal) {
                                  if (!removal.succeeded())
                                      Log::error(Log::Category::store)
                                          << "Removing items over the limits failed: " << describe(removal.error());
                                  else
                                      Log::info(Log::Category::store)
                                          << "Removed " << removal.value() << " items over the history limits";
                              });
            });
        });
}

// At start-up the session holds nothing and this is the loaded list. When the store came late, the session's items
// stay (they were saved already) and the stored history joins them by copy date; a stored item whose content the
// session copied again gives way, as an older copy does.
std::vector<ClipItem> ClipHistory::mergedWithSession(std::vector<ClipItem> loaded) {
    if (items().empty()) return loaded;
    const SessionContent session(items());
    std::vector<ClipItem> stored;
    std::vector<Uuid> superseded;
    for (ClipItem& item : loaded) {
        if (session.ids.contains(item.id)) continue;
        if (session.keys.contains(item.contentKey))
            superseded.push_back(item.id);
        else
            stored.push_back(std::move(item));
    }
    if (!superseded.empty())
        submitToStore([superseded](HistoryStore& store) { store.remove(superseded); },
                      [](StoreOutcome<void> outcome) {
                          if (!outcome.succeeded())
                              Log::error(Log::Category::store)
                                  << "Removing repeated items failed: " << describe(outcome.error());
                      });

    std::vector<ClipItem> merged;
    merged.reserve(items().size() + stored.size());
    auto next = stored.begin();
    for (const ClipItem& item : items()) {
        // On equal dates the session's item comes first.
        for (; next != stored.end() && next->copiedAt > item.copiedAt; ++next) merged.push_back(std::move(*next));
        merged.push_back(item);
    }
    std::move(next, stored.end(), std::back_inserter(merged));
    return merged;
}

void ClipHistory::restoreRemovedSecrets(Defaults& defaults) {
    const std::optional<DefaultsValue> value = defaults.value(removedSecretsKey);
    const Bytes* bytes = value ? std::get_if<Bytes>(&value->value) : nullptr;
    if (!bytes) return;
    // Used at most once, whatever it holds.
    defaults.remove(removedSecretsKey);

    std::vector<RemovedSecret> records;
    try {
        records = ItemJson::decodeRemovedSecrets(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const JsonError&) {
    }
    const Date now = m_clock.now();
    for (const RemovedSecret& record : records) {
        if (now - record.removedAt >= expiredPlaceholderLifetime) continue;
        const auto later = std::find_if(items().begin(), items().end(),
                                        [&](const ClipItem& item) { return item.copiedAt < record.copiedAt; });
        const auto index = static_cast<std::size_t>(later - items().begin());
        writeItems([&](std::vector<ClipItem>& items) {
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), record.placeholder());
        });
    }
}

void ClipHistory::unpinLegacyItems() {
    const std::size_t count = items().size();
    for (std::size_t index = 0; index < count; ++index) {
        if (!items()[index].isPinned && !items()[index].customTitle) continue;
        writeItems([&](std::vector<ClipItem>& items) { items[index].isPinned = false; });
        writeItems([&](std::vector<ClipItem>& items) { items[index].pinOrder = 0; });
        writeItems([&](std::vector<ClipItem>& items) { items[index].customTitle.reset(); });
        persist(items()[index], nullptr);
    }
}

void ClipHistory::persist(const ClipItem& item, Blob blob) {
    if (!item.isPersistable()) return;
    // Bytes stay in memory until a save that carries them succeeds; a blob whose save failed rides along with the
    // item's next save.
    if (blob)
        m_blobs.hold(item.id, blob);
    else
        blob = m_blobs.held(item.id);
    if (!m_store) return;
    // While the file is locked, the next attempt writes the item as it is then.
    if (m_storeWait == StoreWait::locked) {
        markUnsaved(item.id);
        return;
    }

    submitToStore(
        [item, blob](HistoryStore& store) { store.save(item, blob ? std::optional<Bytes>(*blob) : std::nullopt); },
        [this, id = item.id, blob](StoreOutcome<void> outcome) { saveEnded(id, blob, outcome.error()); });
}

void ClipHistory::saveEnded(const Uuid& id, const Blob& blob, const std::exception_ptr& error) {
    if (!error) {
        m_blobs.release(id, blob);
        if (m_lastSaveRanOutOfSpace) {
            m_lastSaveRanOutOfSpace = false;
            checkDiskSpace();
        }
        return;
    }
    if (StoreError::isLocked(error)) {
        markUnsaved(id);
        fileWasLocked(error);
        return;
    }
    Log::error(Log::Category::store) << "Saving failed: " << describe(error);
    if (isOutOfSpace(error)) {
        m_lastSaveRanOutOfSpace = true;
        checkDiskSpace();
    }
}

void ClipHistory::enforceLimits(std::function<void()> done) {
    if (!m_store) {
        applyLimits({}, std::move(done));
        return;
    }
    submitToStore([](HistoryStore& store) { return store.sizes(); },
                  [this, done](StoreOutcome<Sizes> outcome) {
                      applyLimits(outcome.succeeded() ? std::move(outcome.value()) : Sizes{}, done);
                  });
}

void ClipHistory::applyLimits(Sizes storedSizes, std::function<void()> done) {
    // Bytes held in memory count as well: without a usable store they are what the history holds.
    Sizes sizes = std::move(storedSizes);
    for (const auto& [id, blob] : m_blobs.heldBlobs()) {
        std::int64_t& size = sizes[id];
        size = std::max(size, static_cast<std::int64_t>(blob->size()));
    }

    std::vector<HistoryLimits::Entry> entries;
    entries.reserve(items().size());
    for (const ClipItem& item : items()) {
        const auto size = sizes.find(item.id);
        entries.push_back({.id = item.id,
                           .copiedAt = item.copiedAt,
                           .isMedia = item.kind() == ClipKind::media,
                           .byteCount = size == sizes.end() ? 0 : size->second});
    }
    const std::vector<Uuid> overflow = HistoryLimits::overflow(entries);

    const auto finish = [this, sizes, done] {
        setStorage(StorageBreakdown(items(), sizes));
        if (done) done();
    };
    if (overflow.empty()) {
        finish();
        return;
    }
    const std::unordered_set<Uuid> removed(overflow.begin(), overflow.end());
    writeItems([&](std::vector<ClipItem>& items) {
        std::erase_if(items, [&](const ClipItem& item) { return removed.contains(item.id); });
    });
    forgetBlobsOfRemovedItems();
    Log::info(Log::Category::store) << "Removed " << overflow.size() << " items over the history limits";
    if (!m_store) {
        finish();
        return;
    }
    submitToStore([overflow](HistoryStore& store) { store.remove(overflow); },
                  [finish](StoreOutcome<void> outcome) {
                      if (!outcome.succeeded())
                          Log::error(Log::Category::store)
                              << "Removing items over the limits failed: " << describe(outcome.error());
                      finish();
                  });
}

void ClipHistory::scheduleLimitCheck() {
    m_limitCheck.cancel();
    m_limitCheck = m_scheduler.after(limitCheckDelay, [this] { enforceLimits(); });
}

void ClipHistory::purge(int olderThanDays) {
    const Date cutoff = m_clock.now() - olderThanDays * secondsPerDay;
    writeItems([&](std::vector<ClipItem>& items) {
        std::erase_if(items, [&](const ClipItem& item) { return item.copiedAt < cutoff; });
    });
    forgetBlobsOfRemovedItems();
    if (!m_store) {
        enforceLimits();
        return;
    }
    submitToStore([cutoff](HistoryStore& store) { return store.purge(cutoff); },
                  [this](StoreOutcome<int>) { enforceLimits(); });
}

void ClipHistory::checkDiskSpace() {
    if (!m_storageDirectory) {
        updateLowSpace(std::nullopt);
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<std::int64_t>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        updateLowSpace(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [folder = *m_storageDirectory] { return availableBytes(folder); }));
}

void ClipHistory::updateLowSpace(std::optional<std::int64_t> available) {
    const bool low = StorageSpace::isLow(available, m_lastSaveRanOutOfSpace);
    if (low == m_isLowOnSpace) return;
    m_isLowOnSpace = low;
    if (low) Log::info(Log::Category::store) << "Disk space is low";
    emit isLowOnSpaceChanged();
}

}  // namespace vanto
