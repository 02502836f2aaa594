#pragma once

#include "core/store/StoreExecutor.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace vanto {

// Runs `work(HistoryStore&)` on the store's thread after everything submitted before, then `done(outcome)` on the
// thread of `context`. The store must be destroyed before `context`: outcomes still posted then are dropped with it.
template <class Work, class Done>
void callStore(StoreExecutor& store, QObject& context, Work work, Done done) {
    store.submit(std::move(work), [context = &context, done = std::move(done)](auto outcome) {
        QMetaObject::invokeMethod(
            context, [done, outcome]() mutable { done(std::move(outcome)); }, Qt::QueuedConnection);
    });
}

}  // namespace vanto
