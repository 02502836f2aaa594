#pragma once

#include <QRectF>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace vanto::testing {

// The application object of the test binary (widgets, offscreen).
void ensureApplication();

// The lines written to the log while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    std::vector<std::string> lines() const;
    // The lines that begin with `start`.
    std::vector<std::string> starting(const std::string& start) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace vanto::testing

// Readable rectangles in failure messages.
inline void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " × " << rect.height() << ")";
}
inline void PrintTo(const QPointF& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}
