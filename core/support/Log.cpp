/*
 * Gathers each message in its Line's own string and hands it to the one shared sink from the
 * destructor, so a chain of << calls arrives as one piece.
 */
#include "core/support/Log.h"

#include <cstdio>
#include <mutex>

namespace vanto::Log {

namespace {
std::mutex sinkMutex;
// Hold sinkMutex while using the returned reference, as setSink and ~Line do.
Sink& currentSink() {
    static Sink sink;
    return sink;
}
}  // namespace

std::string categoryName(Category category) {
    const char* name = "app";
    switch (category) {
    case Category::app: name = "app"; break;
    case Category::capture: name = "capture"; break;
    case Category::paste: name = "paste"; break;
    case Category::store: name = "store"; break;
    case Category::search: name = "search"; break;
    }
    return std::string(subsystem) + "." + name;
}

void setSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    currentSink() = std::move(sink);
}

Line::~Line() {
    Sink sink;
    {
        // The sink is copied under the lock and called after its release, so a sink that itself
        // logs or calls setSink does not deadlock.
        std::lock_guard lock(sinkMutex);
        sink = currentSink();
    }
    if (sink) sink(m_category, m_level, m_text);
}

Line& Line::operator<<(std::string_view publicText) {
    m_text += publicText;
    return *this;
}

Line& Line::operator<<(const Private&) {
    m_text += "<private>";
    return *this;
}

Line& Line::operator<<(long long number) {
    m_text += std::to_string(number);
    return *this;
}

Line& Line::operator<<(double number) {
    char buffer[32];
    // Three decimals, so 1.5 gives "1.500"; a very large number is cut to the 31 characters that
    // fit.
    std::snprintf(buffer, sizeof buffer, "%.3f", number);
    m_text += buffer;
    return *this;
}

Line& Line::operator<<(bool value) {
    m_text += value ? "true" : "false";
    return *this;
}

}  // namespace vanto::Log
