#pragma once

#include "core/support/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace vanto::testing {

// Takes the log's lines while it lives (from any thread), and gives the log back to no one after.
class LoggedLines {
public:
    LoggedLines() {
        Log::setSink([this](Log::Category, Log::Level, const std::string& message) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(message);
        });
    }
    ~LoggedLines() { Log::setSink(nullptr); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    bool contains(const std::string& line) const {
        std::lock_guard lock(m_mutex);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace vanto::testing
