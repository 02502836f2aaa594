#pragma once

#include "app/base/popover/SearchRunner.h"

#include <QPointer>

#include <cstddef>
#include <deque>

namespace vanto::testing {

// Keeps every search until the test releases it; a released search is built at once on the calling thread.
class HeldSearchRunner : public SearchRunner {
public:
    void run(Job job, QObject* context, std::function<void(Result)> done) override {
        m_held.push_back({std::move(job), context, std::move(done)});
    }

    std::size_t heldCount() const { return m_held.size(); }
    const Job& job(std::size_t index) const { return m_held.at(index).job; }
    // Builds the held search at `index` (the oldest by default) and hands its result back.
    void release(std::size_t index = 0) {
        Held held = std::move(m_held.at(index));
        m_held.erase(m_held.begin() + static_cast<std::ptrdiff_t>(index));
        Result result = build(held.job);
        if (held.context) held.done(std::move(result));
    }
    void releaseAll() {
        while (!m_held.empty()) release();
    }

private:
    struct Held {
        Job job;
        QPointer<QObject> context;
        std::function<void(Result)> done;
    };
    std::deque<Held> m_held;
};

}  // namespace vanto::testing
