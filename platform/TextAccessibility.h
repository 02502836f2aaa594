#pragma once

#include <QRectF>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace vanto {

// The text caret of another application, through the desktop's accessibility service. Rectangles are in the units
// the application reports (device pixels unless its toolkit is scaled), y growing downward from the top-left corner
// of the X screen. Every call gives up after `limit`: the other
// application answers on its own main thread and may be busy or stopped. Main thread only.
class TextAccessibility {
public:
    using Limit = std::chrono::milliseconds;

    // A stretch of text in characters.
    struct Range {
        std::int64_t location = 0;
        std::int64_t length = 0;

        friend bool operator==(const Range&, const Range&) = default;
    };

    // The element that has the keyboard focus in an application.
    class Element {
    public:
        virtual ~Element() = default;
        // The selection, or the caret as an empty range; none when the element holds no text.
        virtual std::optional<Range> selectedRange(Limit limit) = 0;
        // The screen rectangle of the range; none when the application cannot tell.
        virtual std::optional<QRectF> bounds(Range range, Limit limit) = 0;
        // The characters of the range; none when the application cannot tell.
        virtual std::optional<QString> text(Range range, Limit limit) = 0;
        virtual std::optional<QRectF> frame(Limit limit) = 0;
        // The frame of the window that holds the element.
        virtual std::optional<QRectF> windowFrame(Limit limit) = 0;
    };

    virtual ~TextAccessibility() = default;

    // The focused element of the application of the process; none when the application is not reachable, names
    // no focused element, or does not answer within `limit` all told.
    virtual std::unique_ptr<Element> focusedElement(std::int64_t pid, Limit limit) = 0;
};

}  // namespace vanto
