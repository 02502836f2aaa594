/*
 * Finds the text caret of the application in front through accessibility requests. caretRect takes
 * the focused element and its selection, tries the bounds of up to two text ranges, and passes
 * each through validated, which turns them into a caret in placement coordinates. The element's
 * frame and window then have to agree. All requests draw on one time budget, and running out of it
 * before a request gives no caret rather than an unchecked one.
 */
#include "app/panel/CaretLocator.h"

#include "platform/AccessibilityPermission.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace vanto {

CaretLocator::CaretLocator(Services services) : m_services(services) {}

std::optional<QRectF> CaretLocator::validated(const QRectF& device, const ScreenSpace& space, bool rightToLeft) {
    QRectF rect = space.logical(device);
    // Written as a negation so that a NaN height is refused too.
    if (!(rect.height() > 0 && rect.height() < maximumHeight)) return std::nullopt;
    // Wider bounds collapse to zero width at the edge where the text starts: the left, or the
    // right for right-to-left text.
    if (rect.width() > maximumCaretWidth)
        rect = QRectF(rightToLeft ? rect.x() + rect.width() : rect.x(), rect.y(), 0, rect.height());
    const QRectF placed = space.toPlacement(rect);
    // QRectF finds no intersection for a rectangle of zero width, so the test uses one grown by 1
    // on each side; the caret is returned ungrown.
    const QRectF grown = placed.adjusted(-1, -1, 1, 1);
    for (const ScreenFrame& screen : space.layout().screens)
        if (screen.frame.intersects(grown)) return placed;
    return std::nullopt;
}

std::optional<QRectF> CaretLocator::caretRect(const ScreenSpace& space, bool rightToLeft) {
    if (!m_services.permission.isGranted()) return std::nullopt;
    const std::optional<std::int64_t> process = m_services.workspace.frontmostProcess();
    if (!process || *process == m_services.ownProcess) return std::nullopt;

    const Seconds end = m_services.clock.uptime() + deadline;
    // The time the next request may take; none once the search is out of time.
    const auto limit = [&]() -> std::optional<TextAccessibility::Limit> {
        // Negative once the end has passed; that and a remainder that rounds to zero both stop the
        // search.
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
    // With the selection at 5 the second candidate is the character at 4, and its right edge
    // counts. At 0 the clamp gives the character at 0, which is not before the selection, so its
    // bounds stay as they are.
    for (const TextAccessibility::Range& candidate : candidates) {
        if (!(time = limit())) return std::nullopt;
        std::optional<QRectF> bounds = element->bounds(candidate, *time);
        if (!bounds) continue;
        // The caret stands at the right edge of the character before it.
        if (candidate.length == 1 && candidate.location < selected->location)
            bounds = QRectF(bounds->x() + bounds->width(), bounds->y(), 0, bounds->height());
        if ((caret = validated(*bounds, space, rightToLeft))) break;
    }
    if (!caret) return std::nullopt;

    // Some applications report stale bounds: the caret must lie within the focused element and its window.
    const QPointF centre = caret->center();
    using FrameQuery = std::optional<QRectF> (TextAccessibility::Element::*)(TextAccessibility::Limit);
    for (const FrameQuery query : {&TextAccessibility::Element::frame, &TextAccessibility::Element::windowFrame}) {
        if (!(time = limit())) return std::nullopt;
        const std::optional<QRectF> frame = ((*element).*query)(*time);
        // A missing or empty frame says nothing about the caret and is skipped; a usable one that
        // excludes its centre rejects it.
        if (!frame || !(frame->width() > 0 && frame->height() > 0)) continue;
        const QRectF placed = space.toPlacement(space.logical(*frame));
        const qreal t = frameTolerance;
        if (!ScreenLayout::contains(placed.adjusted(-t, -t, t, t), centre)) return std::nullopt;
    }
    return caret;
}

}  // namespace vanto
