#pragma once

#include "core/model/ClipItem.h"
#include "core/search/PopoverLayout.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchQuery.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace vanto {

// Builds the panel's search results away from the main thread. The model hands over values and gets values back.
class SearchRunner {
public:
    struct Job {
        // The history's items when the search started (its snapshot: nothing is copied).
        std::shared_ptr<const std::vector<ClipItem>> items;
        SearchQuery search;
        SearchIndex index;
        // The index describes exactly these items already: bringing it up to date would find nothing to do.
        bool indexIsCurrent = false;
        // True once its owner no longer wants the result (a newer search replaced it); may be asked on any thread.
        // Empty: always wanted.
        std::function<bool()> isCancelled{};
    };
    struct Result {
        PopoverLayout layout;
        // The job's index brought up to date with its items.
        SearchIndex index;
    };

    virtual ~SearchRunner() = default;

    // Runs the job elsewhere and calls `done` with its result on the main thread, unless `context` is gone by
    // then. A job may be dropped, `done` never called, when it is cancelled before it starts; one that started runs
    // to its end, and its owner judges the result on return.
    virtual void run(Job job, QObject* context, std::function<void(Result)> done) = 0;

    // The work of one job: the index updated with the items, then the layout.
    static Result build(const Job& job);
};

// Runs jobs on the application's thread pool, ahead of index rebuilds waiting there, once the repaints already asked
// for have been made: the echo of a typed letter is drawn before its search competes for a core. A job cancelled by
// then (the next letter came first), or by the time a pool thread takes it, is never started.
class PoolSearchRunner : public SearchRunner {
public:
    void run(Job job, QObject* context, std::function<void(Result)> done) override;
};

}  // namespace vanto
