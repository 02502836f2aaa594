#pragma once

#include "app/base/history/StoreCall.h"
#include "app/base/history/WriteQueue.h"
#include "core/store/StoreExecutor.h"
#include "core/support/Scheduler.h"
#include "core/support/Uuid.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace vanto {

// The history's way to its store: it holds the store, reads from it, and hands it the writes in the order they are
// made (WriteQueue), logging those that fail. Before every write other than a save it lets the history settle what
// must reach the file first (the rows the limits displaced). Main thread only.
class HistoryWriter {
public:
    // Outcomes are posted to `context`, which must outlive this. `beforeWrite` is called before every write that is
    // not a save; the writes it makes come first. Blockages and waiting writes are told as WriteQueue tells them.
    HistoryWriter(QObject& context, Scheduler& scheduler, std::unique_ptr<StoreExecutor> store,
                  std::function<void()> beforeWrite, WriteQueue::BlockageChanged blockageChanged,
                  WriteQueue::WaitingChanged waitingChanged);
    // Lets the store finish every operation already submitted.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    bool hasStore() const { return m_store != nullptr; }
    // Replaces the store, letting the old one finish what was submitted to it; none closes it, and every write that
    // waits is forgotten.
    void setStore(std::unique_ptr<StoreExecutor> store);

    // Runs `work(HistoryStore&)` on the store's thread after everything submitted before, then `done(outcome)`
    // on the context's thread; for reads, which need not wait for the file to take writes. Needs a store.
    template <class Work, class Done>
    void read(Work work, Done done) {
        callStore(*m_store, m_context, std::move(work), std::move(done));
    }

    // Saves the item with this id, as `make` makes it when its turn comes (see WriteQueue::save).
    void save(const Uuid& id, WriteQueue::Make make) { m_writes.save(id, std::move(make)); }
    // A write made when its turn comes; `waits` is called when it first has to wait.
    void writeWhenDue(WriteQueue::Make make, std::function<void()> waits);
    // Writes `work` to the file in turn with every other write; `done` gets its outcome once the file took it.
    // `rows` names what it deletes, if anything.
    void write(std::function<void(HistoryStore&)> work, std::function<void(const std::exception_ptr&)> done,
               std::optional<WriteQueue::Deletion> rows = std::nullopt);
    // Deletes the rows of `ids`, logging a failure with `failure` before the error; then `done`.
    void remove(std::vector<Uuid> ids, const char* failure, std::function<void()> done = {});
    // At quit: what goes before every other write first, then the last attempt at the writes that wait (see
    // WriteQueue::finish).
    void finish(std::function<void()> done);

    WriteQueue::Blockage blockage() const { return m_writes.blockage(); }
    bool isSaveWaiting(const Uuid& id) const { return m_writes.isSaveWaiting(id); }
    const WriteQueue& queue() const { return m_writes; }

    // A store failure as the log shows it.
    static std::string describe(const std::exception_ptr& error);

private:
    QObject& m_context;
    std::function<void()> m_beforeWrite;
    std::unique_ptr<StoreExecutor> m_store;
    WriteQueue m_writes;
};

}  // namespace vanto
