#pragma once

#include <QEvent>
#include <QObject>
#include <QRectF>

#include <functional>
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

// Hands every event of one type that any object of the application receives to `seen`, while it lives.
class EventSpy : public QObject {
public:
    EventSpy(QEvent::Type type, std::function<void(QObject*, QEvent*)> seen);
    ~EventSpy() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type m_type;
    std::function<void(QObject*, QEvent*)> m_seen;
};

}  // namespace vanto::testing

// Readable rectangles in failure messages.
inline void PrintTo(const QRectF& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " × " << rect.height() << ")";
}
inline void PrintTo(const QPointF& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}
