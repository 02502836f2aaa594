#include "tests/app/gui/panel/PanelTesting.h"

#include "core/support/Log.h"

#include <QApplication>

namespace vanto::testing {

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_app_panel";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

LogLines::LogLines() {
    Log::setSink([this](Log::Category, Log::Level, const std::string& message) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(message);
    });
}

LogLines::~LogLines() {
    Log::setSink({});
}

std::vector<std::string> LogLines::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<std::string> LogLines::starting(const std::string& start) const {
    std::vector<std::string> out;
    for (const std::string& line : lines())
        if (line.starts_with(start)) out.push_back(line);
    return out;
}

}  // namespace vanto::testing
