#pragma once

#include "app/base/history/HistoryList.h"
#include "core/search/SearchIndex.h"
#include "core/support/Uuid.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vanto {

// The search index of the history's items, rebuilt in the background after writes: one rebuild at a time, any
// writes during it cause one more. Main thread only.
class HistorySearchIndex {
public:
    // `list` and `context` must outlive it; rebuilds read the items as they are when they start, and end on the
    // context's thread.
    HistorySearchIndex(HistoryList& list, QObject& context);
    HistorySearchIndex(const HistorySearchIndex&) = delete;
    HistorySearchIndex& operator=(const HistorySearchIndex&) = delete;

    const SearchIndex& index() const { return m_index; }
    // The version whose items the index describes exactly (nothing to bring up to date), or -1 when unknown.
    std::int64_t version() const { return m_indexedVersion; }
    // A rebuild runs, or one more is due.
    bool isRebuilding() const { return m_isIndexing || m_isBehind; }

    // Before a write that inserts, moves or edits the items with this id and removes no other item: the next
    // rebuild then reads only the items so written.
    void itemWritten(const Uuid& id);
    // Before any other write to the list: the next rebuild reads it whole.
    void listWritten();
    // Rebuilds the index once this turn's writes are done.
    void refresh();
    // Hands over the index once the rebuild running now (if any) has finished; at once when none runs.
    void ready(QObject* context, std::function<void(const SearchIndex&)> then);
    // Takes an index brought up to date elsewhere for the items as they are now.
    void take(SearchIndex index);
    // The history was emptied: whatever a rebuild still running holds belongs to the items gone.
    void clear();

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const SearchIndex&)> then;
    };

    void start();
    void rebuilt();

    HistoryList& m_list;
    QObject& m_context;
    SearchIndex m_index;
    QFutureWatcher<SearchIndex> m_rebuild;
    bool m_isIndexing = false;
    bool m_isBehind = false;
    // Raised by clear(): a rebuild started before it would bring cleared items back into the index.
    std::uint64_t m_epoch = 0;
    std::uint64_t m_indexingEpoch = 0;
    std::int64_t m_indexingVersion = 0;
    std::int64_t m_indexedVersion = -1;
    // The ids itemWritten named since the last rebuild started; none when another write came or no rebuild started.
    std::optional<std::vector<Uuid>> m_writtenSinceIndexing;
    // Beyond this many, a rebuild reads the whole list.
    static constexpr std::size_t writtenIDsLimit = 32;
    std::vector<Waiter> m_waiters;
};

}  // namespace vanto
