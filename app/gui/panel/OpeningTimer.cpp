#include "app/gui/panel/OpeningTimer.h"

#include <cmath>

namespace vanto {

namespace {

std::string milliseconds(Seconds duration) {
    return std::to_string(std::llround(duration.count() * 1000));
}

}  // namespace

OpeningTimer::OpeningTimer(const Clock& clock) : m_clock(clock), m_start(clock.uptime()), m_last(m_start) {}

void OpeningTimer::mark(const std::string& part) {
    const Seconds now = m_clock.uptime();
    m_parts.push_back(part + " " + milliseconds(now - m_last));
    m_last = now;
}

std::string OpeningTimer::summary() const {
    std::string text = milliseconds(m_last - m_start) + " ms: ";
    for (std::size_t index = 0; index < m_parts.size(); ++index) text += (index ? ", " : "") + m_parts[index];
    return text;
}

}  // namespace vanto
