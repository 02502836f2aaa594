#pragma once

#include "platform/VideoProbe.h"

#include <atomic>
#include <mutex>

namespace vanto {

// Describes every file with what the test set (nothing by default) and counts the calls; any thread.
class FakeVideoProbe : public VideoProbe {
public:
    Description describe(QIODevice&) override {
        ++calls;
        std::lock_guard lock(m_mutex);
        return m_description;
    }

    void setDescription(Description description) {
        std::lock_guard lock(m_mutex);
        m_description = std::move(description);
    }

    std::atomic<int> calls = 0;

private:
    std::mutex m_mutex;
    Description m_description;
};

}  // namespace vanto
