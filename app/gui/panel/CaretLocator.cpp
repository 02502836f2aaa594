#include "app/gui/panel/CaretLocator.h"

#include "platform/AccessibilityPermission.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace vanto {

namespace {

// The logical rectangle in placement coordinates, when it touches a screen.
std::optional<QRectF> onScreen(const QRectF& logical, const ScreenSpace& space) {
    const QRectF placed = space.toPlacement(logical);
    const QRectF grown = placed.adjusted(-1, -1, 1, 1);
    for (const ScreenFrame& screen : space.layout().screens)
        if (screen.frame.intersects(grown)) return placed;
    return std::nullopt;
}

}  // namespace

CaretLocator::CaretLocator(Services services) : m_services(services) {}

std::optional<QRectF> CaretLocator::validated(const QRectF& device, const ScreenSpace& space, bool rightToLeft) {
    QRectF rect = space.logical(device);
    if (!(rect.height() > 0 && rect.height() < maximumHeight)) return std::nullopt;
    if (rect.width() > maximumCaretWidth)
        rect = QRectF(rightToLeft ? rect.x() + rect.width() : rect.x(), rect.y(), 0, rect.height());
    return onScreen(rect, space);
}

std::optional<QRectF> CaretLocator::firstLine(const QRectF& deviceFrame, const ScreenSpace& space, bool rightToLeft) {
    const QRectF field = space.logical(deviceFrame);
    if (!(field.width() > 0 && field.height() > 0)) return std::nullopt;
    return onScreen(QRectF(rightToLeft ? field.x() + field.width() : field.x(), field.y(), 0,
                           std::min(field.height(), fieldLineHeight)),
                    space);
}

std::optional<QRectF> CaretLocator::caretRect(const ScreenSpace& space, bool rightToLeft) {
    if (!m_services.permission.isGranted()) return std::nullopt;
    const std::optional<std::int64_t> process = m_services.workspace.frontmostProcess();
    if (!process || *process == m_services.ownProcess) return std::nullopt;

    const Seconds end = m_services.clock.uptime() + deadline;
    // The time the next request may take; none once the search is out of time.
    const auto limit = [&]() -> std::optional<TextAccessibility::Limit> {
        const Seconds left = std::min(callLimit, end - m_services.clock.uptime());
        const auto milliseconds = std::chrono::round<TextAccessibility::Limit>(left);
        return milliseconds.count() > 0 ? std::optional(milliseconds) : std::nullopt;
    };

    auto time = limit();
    if (!time) return std::nullopt;
    const auto element = m_services.accessibility.focusedElement(*process, *time);
    if (!element || !(time = limit())) return std::nullopt;
    const std::optional<TextAccessibility::Range> selected = element->selectedRange(*time);
    if (!selected || !(time = limit())) return std::nullopt;
    // The units of every rectangle below, from the window that holds the element (the active one).
    const std::optional<QRectF> window = element->windowFrame(*time);
    const std::optional<AccessibleUnits> units = window ? unitsOf(*window) : std::nullopt;
    if (!units || !(time = limit())) return std::nullopt;
    const std::optional<QRectF> field = element->frame(*time);
    // An answer of the application, in placement coordinates when it has the shape of a caret on a screen.
    const auto placed = [&](const QRectF& reported) {
        return validated(units->toDevice(reported), space, rightToLeft);
    };
    const auto leadingX = [&](const QRectF& reported) {
        return rightToLeft ? reported.x() + reported.width() : reported.x();
    };

    // The selection itself.
    if (!(time = limit())) return std::nullopt;
    std::optional<QRectF> caret;
    if (const std::optional<QRectF> bounds = element->bounds(*selected, *time)) caret = placed(*bounds);
    // Else the character before the caret; at the start of the text, the first character.
    const TextAccessibility::Range before{std::max<std::int64_t>(selected->location - 1, 0), 1};
    std::optional<QRectF> previous;
    if (!caret) {
        if (!(time = limit())) return std::nullopt;
        previous = element->bounds(before, *time);
    }
    if (previous && before.location == selected->location) {
        caret = placed(*previous);
    } else if (previous) {
        if (!(time = limit())) return std::nullopt;
        const std::optional<QString> character = element->text(before, *time);
        if (!character || !isLineBreak(*character)) {
            // The caret stands at the right edge of the character before it.
            caret = placed(QRectF(previous->x() + previous->width(), previous->y(), 0, previous->height()));
        } else {
            // The caret begins the line after the break: at the leading edge of the character after it, or, at the
            // end of the text, at the field's leading edge on the line below the break.
            if (!(time = limit())) return std::nullopt;
            const std::optional<QRectF> next = element->bounds({selected->location, 1}, *time);
            if (next) caret = placed(QRectF(leadingX(*next), next->y(), 0, next->height()));
            if (!caret && field)
                caret = placed(QRectF(leadingX(*field), previous->y() + previous->height(), 0, previous->height()));
        }
    }
    // No character to measure: the field's first line stands for the caret.
    if (!caret && field) caret = firstLine(units->toDevice(*field), space, rightToLeft);
    if (!caret) return std::nullopt;

    // Some applications report stale bounds: the caret must lie within the focused element and its window.
    const QPointF centre = caret->center();
    for (const std::optional<QRectF>& frame : {field, window}) {
        if (!frame || !(frame->width() > 0 && frame->height() > 0)) continue;
        const QRectF framed = space.toPlacement(space.logical(units->toDevice(*frame)));
        const qreal t = frameTolerance;
        if (!ScreenLayout::contains(framed.adjusted(-t, -t, t, t), centre)) return std::nullopt;
    }
    return caret;
}

std::optional<AccessibleUnits> CaretLocator::unitsOf(const QRectF& reportedWindow) const {
    // The window manager's decorations cost the X server more questions: asked for only when the window itself
    // does not fit.
    if (const std::optional<QRect> frame = m_services.screens.activeWindowFrame())
        if (std::optional<AccessibleUnits> units = AccessibleUnits::learn(reportedWindow, {QRectF(*frame)}))
            return units;
    const std::optional<QRect> outer = m_services.screens.activeWindowOuterFrame();
    return outer ? AccessibleUnits::learn(reportedWindow, {QRectF(*outer)}) : std::nullopt;
}

bool CaretLocator::isLineBreak(const QString& character) {
    static const QString breaks = QStringLiteral("\n\r\v\f\u0085\u2028\u2029");
    return character.size() == 1 && breaks.contains(character.front());
}

}  // namespace vanto
