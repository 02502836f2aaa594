#include "app/gui/panel/CaretLocator.h"

#include "platform/AccessibilityPermission.h"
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
    if (!selected) return std::nullopt;

    // The selection itself, then the character before the caret.
    const std::array<TextAccessibility::Range, 2> candidates = {
        *selected, TextAccessibility::Range{std::max<std::int64_t>(selected->location - 1, 0), 1}};
    std::optional<QRectF> caret;
    for (const TextAccessibility::Range& candidate : candidates) {
        if (!(time = limit())) return std::nullopt;
        std::optional<QRectF> bounds = element->bounds(candidate, *time);
        if (!bounds) continue;
        // The caret stands at the right edge of the character before it.
        if (candidate.length == 1 && candidate.location < selected->location)
            bounds = QRectF(bounds->x() + bounds->width(), bounds->y(), 0, bounds->height());
        if ((caret = validated(*bounds, space, rightToLeft))) break;
    }
    if (!caret) {
        // No character to measure: the field's first line stands for the caret.
        if (!(time = limit())) return std::nullopt;
        if (const std::optional<QRectF> frame = element->frame(*time)) caret = firstLine(*frame, space, rightToLeft);
        if (!caret) return std::nullopt;
    }

    // Some applications report stale bounds: the caret must lie within the focused element and its window.
    const QPointF centre = caret->center();
    using FrameQuery = std::optional<QRectF> (TextAccessibility::Element::*)(TextAccessibility::Limit);
    for (const FrameQuery query : {&TextAccessibility::Element::frame, &TextAccessibility::Element::windowFrame}) {
        if (!(time = limit())) return std::nullopt;
        const std::optional<QRectF> frame = ((*element).*query)(*time);
        if (!frame || !(frame->width() > 0 && frame->height() > 0)) continue;
        const QRectF placed = space.toPlacement(space.logical(*frame));
        const qreal t = frameTolerance;
        if (!ScreenLayout::contains(placed.adjusted(-t, -t, t, t), centre)) return std::nullopt;
    }
    return caret;
}

}  // namespace vanto
