/*
 * Passes the history's writes to a queue that runs them on the store it owns. Writes other than
 * saves first call m_beforeWrite, so whatever that callback queues goes ahead of them. A plain
 * write is wrapped as a make that yields its work and outcome handler, and remove builds on write.
 */
#include "app/base/history/HistoryWriter.h"

#include "core/support/Log.h"

namespace vanto {

HistoryWriter::HistoryWriter(QObject& context, Scheduler& scheduler, std::unique_ptr<StoreExecutor> store,
                             std::function<void()> beforeWrite, WriteQueue::BlockageChanged blockageChanged,
                             WriteQueue::WaitingChanged waitingChanged)
    : m_context(context),
      m_beforeWrite(std::move(beforeWrite)),
      m_store(std::move(store)),
      m_writes(context, scheduler, std::move(blockageChanged), std::move(waitingChanged)) {
    m_writes.setStore(m_store.get());
}

HistoryWriter::~HistoryWriter() {
    // Queued saves and deletions still run; their results are dropped with the context's posted events.
    setStore(nullptr);
}

void HistoryWriter::setStore(std::unique_ptr<StoreExecutor> store) {
    m_store = std::move(store);
    m_writes.setStore(m_store.get());
}

std::string HistoryWriter::describe(const std::exception_ptr& error) {
    try {
        // The error must not be null: rethrowing a null exception_ptr is undefined, so remove
        // tests it before calling this.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

void HistoryWriter::writeWhenDue(WriteQueue::Make make, std::function<void()> waits) {
    m_beforeWrite();
    m_writes.write(std::move(make), std::move(waits));
}

void HistoryWriter::write(std::function<void(HistoryStore&)> work, std::function<void(const std::exception_ptr&)> done,
                          std::optional<WriteQueue::Deletion> rows) {
    // Whatever comes next finds them gone, as it would had they been deleted at once.
    m_beforeWrite();
    // Calling an empty std::function throws, so a missing handler becomes one that does nothing.
    if (!done) done = [](const std::exception_ptr&) {};
    WriteQueue::Make make = [work = std::move(work), done = std::move(done)]() -> std::optional<WriteQueue::Run> {
        // Copied, not moved, so that a second call of the make would still yield a complete run.
        return WriteQueue::Run{.work = work, .done = done};
    };
    if (rows)
        m_writes.remove(std::move(make), std::move(*rows));
    else
        m_writes.write(std::move(make));
}

void HistoryWriter::finish(std::function<void()> done) {
    m_beforeWrite();
    m_writes.finish(std::move(done));
}

void HistoryWriter::remove(std::vector<Uuid> ids, const char* failure, std::function<void()> done) {
    // The ids are copied here before the next statement moves them into the work.
    WriteQueue::Deletion rows{.ids = ids};
    write([ids = std::move(ids)](HistoryStore& store) { store.remove(ids); },
          [failure, done = std::move(done)](const std::exception_ptr& error) {
              // A failure is only logged; done runs either way.
              if (error) Log::error(Log::Category::store) << failure << describe(error);
              if (done) done();
          },
          std::move(rows));
}

}  // namespace vanto
