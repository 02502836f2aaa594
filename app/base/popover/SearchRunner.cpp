#include "app/base/popover/SearchRunner.h"

#include <QtConcurrent/qtconcurrenttask.h>
#include <QCoreApplication>
#include <QEvent>
#include <QFuture>
#include <QThreadPool>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

namespace vanto {

namespace {

// Above the default priority of the pool's other jobs (index rebuilds, recognition): the user is waiting.
constexpr int searchPriority = 1;

// Longer than the kernel's ordinary slice (0.75 ms times 1 + log2 of the cores, at most 8 of them: 3 ms).
constexpr std::uint64_t searchSliceNanoseconds = 20'000'000;

// The first fields of the kernel's `struct sched_attr`, as sched_setattr(2) takes them (its header clashes with
// glibc's).
struct SchedulingAttributes {
    std::uint32_t size = sizeof(SchedulingAttributes);
    std::uint32_t policy = SCHED_OTHER;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};

// For as long as it lives, the pool thread that runs a search asks the kernel for long turns on a core (a slice of
// its own, from Linux 6.12 on): a task that wakes with the ordinary, shorter slice then takes the core from it at
// once instead of waiting for its turn to end, the X server come to show a typed letter and the main thread among
// them. Its share of the processor stays what it was; older kernels leave its turns as they are.
class LongSchedulingTurns {
public:
    LongSchedulingTurns() { setSlice(searchSliceNanoseconds); }
    ~LongSchedulingTurns() { setSlice(0); }
    LongSchedulingTurns(const LongSchedulingTurns&) = delete;
    LongSchedulingTurns& operator=(const LongSchedulingTurns&) = delete;

private:
    // 0 gives the thread the ordinary slice again. Its nice value is kept.
    static void setSlice(std::uint64_t nanoseconds) {
        SchedulingAttributes attributes;
        attributes.nice = ::getpriority(PRIO_PROCESS, 0);
        attributes.runtime = nanoseconds;
        ::syscall(SYS_sched_setattr, 0, &attributes, 0);
    }
};

// Starts a search when its event comes. The event is posted at low priority, behind the repaints already asked for
// (Qt posts those at that priority too), the echo of the letter just typed among them: a search started at once
// would take a core while that echo is drawn and shown, and on a machine of two busy cores the echo would wait.
// Made a child of the search's owner, so that an owner gone before then starts nothing.
class LateSearchStart : public QObject {
public:
    static constexpr QEvent::Type startEvent = QEvent::User;

    LateSearchStart(QObject* owner, std::function<void()> start) : QObject(owner), m_start(std::move(start)) {}

    bool event(QEvent* event) override {
        if (event->type() != startEvent) return QObject::event(event);
        m_start();
        deleteLater();
        return true;
    }

private:
    std::function<void()> m_start;
};

}  // namespace

SearchRunner::Result SearchRunner::build(const Job& job) {
    SearchIndex index = job.index;
    if (!job.indexIsCurrent) index.update(*job.items);
    PopoverLayout layout(*job.items, job.search, index);
    return {std::move(layout), std::move(index)};
}

void PoolSearchRunner::run(Job job, QObject* context, std::function<void(Result)> done) {
    auto* start = new LateSearchStart(context, [job = std::move(job), context, done = std::move(done)]() mutable {
        const auto cancelled = [](const Job& job) { return job.isCancelled && job.isCancelled(); };
        // A newer letter typed before this event came: its own search is on its way.
        if (cancelled(job)) return;
        QtConcurrent::task([job = std::move(job), cancelled]() -> std::optional<Result> {
            // Cancelled while it waited for a pool thread.
            if (cancelled(job)) return std::nullopt;
            const LongSchedulingTurns turns;
            return build(job);
        })
            .onThreadPool(*QThreadPool::globalInstance())
            .withPriority(searchPriority)
            .spawn()
            .then(context, [done = std::move(done)](std::optional<Result> result) {
                if (result) done(std::move(*result));
            });
    });
    QCoreApplication::postEvent(start, new QEvent(LateSearchStart::startEvent), Qt::LowEventPriority);
}

}  // namespace vanto
