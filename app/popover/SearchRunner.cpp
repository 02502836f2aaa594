#include "app/popover/SearchRunner.h"

#include <QtConcurrent/qtconcurrenttask.h>
#include <QFuture>
#include <QThreadPool>

namespace vanto {

namespace {

// Above the default priority of the pool's other jobs (index rebuilds, recognition): the user is waiting.
constexpr int searchPriority = 1;

}  // namespace

SearchRunner::Result SearchRunner::build(const Job& job) {
    SearchIndex index = job.index;
    if (!job.indexIsCurrent) index.update(*job.items);
    PopoverLayout layout(*job.items, job.search, index);
    return {std::move(layout), std::move(index)};
}

void PoolSearchRunner::run(Job job, QObject* context, std::function<void(Result)> done) {
    QtConcurrent::task([job = std::move(job)] { return build(job); })
        .onThreadPool(*QThreadPool::globalInstance())
        .withPriority(searchPriority)
        .spawn()
        .then(context, [done = std::move(done)](Result result) { done(std::move(result)); });
}

}  // namespace vanto
