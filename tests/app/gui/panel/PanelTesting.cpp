#include "tests/app/gui/panel/PanelTesting.h"

#include "core/support/Log.h"

#include <QApplication>

#include <utility>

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

EventSpy::EventSpy(QEvent::Type type, std::function<void(QObject*, QEvent*)> seen)
    : m_type(type), m_seen(std::move(seen)) {
    QCoreApplication::instance()->installEventFilter(this);
}

EventSpy::~EventSpy() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool EventSpy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == m_type) m_seen(watched, event);
    return false;
}

}  // namespace vanto::testing
