#pragma once

#include <QString>

class QWidget;

namespace vanto {

// Spoken announcements for a screen reader. Main thread only.
class Announcer {
public:
    // The priorities callers give: medium for ordinary news, high for urgent news. Linux has no announcement
    // priority; the value travels with the post and decides nothing here.
    static constexpr int mediumPriority = 50;
    static constexpr int highPriority = 90;

    virtual ~Announcer() = default;

    // A screen reader is running now.
    virtual bool isListening() = 0;
    // Speaks the text on behalf of the window (else the active window, else one of our own); nothing while no
    // screen reader runs.
    virtual void post(const QString& text, int priority = mediumPriority, QWidget* element = nullptr) = 0;
};

}  // namespace vanto
