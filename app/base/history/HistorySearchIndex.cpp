#include "app/base/history/HistorySearchIndex.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace vanto {

HistorySearchIndex::HistorySearchIndex(HistoryList& list, QObject& context) : m_list(list), m_context(context) {
    QObject::connect(&m_rebuild, &QFutureWatcher<SearchIndex>::finished, &m_context, [this] { rebuilt(); });
}

void HistorySearchIndex::itemWritten(const Uuid& id) {
    if (m_writtenSinceIndexing && m_writtenSinceIndexing->size() < writtenIDsLimit)
        m_writtenSinceIndexing->push_back(id);
    else
        m_writtenSinceIndexing.reset();
}

void HistorySearchIndex::listWritten() {
    m_writtenSinceIndexing.reset();
}

void HistorySearchIndex::refresh() {
    if (m_isIndexing) {
        m_isBehind = true;
        return;
    }
    m_isIndexing = true;
    // Starts once this turn's writes are done: an add that replaces an older item writes twice, and one rebuild
    // over the final list then covers both without a copy of the list for the first.
    QMetaObject::invokeMethod(
        &m_context, [this] { start(); }, Qt::QueuedConnection);
}

void HistorySearchIndex::start() {
    m_indexingEpoch = m_epoch;
    m_indexingVersion = m_list.version();
    std::optional<std::vector<Uuid>> written = std::exchange(m_writtenSinceIndexing, std::vector<Uuid>{});
    m_rebuild.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [items = m_list.snapshot(), index = m_index,
                                                                          written = std::move(written)]() mutable {
        SearchIndex updated = index;
        // A pass over every item costs a cache miss each, hundreds of microseconds in all, and a write to the list
        // while it holds the list copies the list: only the items written are read when they are known.
        if (written)
            updated.updateChanged(std::move(items), *written);
        else
            updated.update(*items);
        return updated;
    }));
}

void HistorySearchIndex::rebuilt() {
    if (m_indexingEpoch == m_epoch) {
        SearchIndex previous = std::exchange(m_index, m_rebuild.result());
        // Freeing a table of thousands of entries takes a tenth of a millisecond: not on this thread.
        QThreadPool::globalInstance()->start([previous = std::move(previous)] {});
        m_indexedVersion = m_indexingVersion;
    } else {
        // The writes recorded since are not all the index lacks.
        m_writtenSinceIndexing.reset();
    }
    m_isIndexing = false;
    const std::vector<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter& waiter : waiters)
        if (waiter.context) waiter.then(m_index);
    if (m_isBehind) {
        m_isBehind = false;
        refresh();
    }
}

void HistorySearchIndex::ready(QObject* context, std::function<void(const SearchIndex&)> then) {
    if (!m_isIndexing) {
        then(m_index);
        return;
    }
    m_waiters.push_back({context, std::move(then)});
}

void HistorySearchIndex::take(SearchIndex index) {
    m_index = std::move(index);
    // Only the history's own rebuild vouches for an index describing its items exactly: the next reads them all.
    m_indexedVersion = -1;
    m_writtenSinceIndexing.reset();
}

void HistorySearchIndex::clear() {
    m_index = SearchIndex();
    m_indexedVersion = -1;
    ++m_epoch;
}

}  // namespace vanto
