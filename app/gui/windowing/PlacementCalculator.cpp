#include "app/gui/windowing/PlacementCalculator.h"

#include "app/gui/look/Theme.h"
#include "core/support/Log.h"

#include <algorithm>
#include <utility>

namespace vanto::PlacementCalculator {

namespace {

// The closest the arrow's tip comes to the panel's top and bottom edges: the outline keeps its tip off the rounded
// corners, the arrow's base half as wide as its depth on either side.
constexpr qreal arrowMargin = Theme::panelRadius + arrowInset;
// A screen-centred panel keeps this much of the visible frame free.
constexpr qreal centredInset = 16;

qreal maxX(const QRectF& rect) {
    return rect.x() + rect.width();
}
qreal maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}

QRectF insetVisibleFrame(const ScreenFrame& screen) {
    return screen.visibleFrame.adjusted(edgeMargin, edgeMargin, -edgeMargin, -edgeMargin);
}

// The screen the anchor lies on: the first whose frame, grown by a point, holds its centre; else the main screen.
const ScreenFrame* screenHolding(QPointF centre, const ScreenLayout& screens) {
    for (const ScreenFrame& screen : screens.screens)
        if (ScreenLayout::contains(screen.frame.adjusted(-1, -1, 1, 1), centre)) return &screen;
    return screens.mainScreen();
}

// The top edge and the arrow's offset of a panel `height` tall beside an anchor whose middle is at `middle`, within
// `visible` (the visible frame inset by the edge margin; `outer` without the inset).
std::pair<qreal, qreal> vertical(qreal middle, qreal height, const QRectF& visible, const QRectF& outer) {
    qreal top = std::min(maxY(visible), middle + preferredArrowY);
    top = std::max(top, visible.y() + height);
    // Nearer the screen's top or bottom than the outline draws its tip, the panel moves into the edge margin.
    if (height >= 2 * arrowMargin) {
        if (top - middle < arrowMargin) top = std::max(std::min(middle + arrowMargin, maxY(outer)), top);
        if (top - middle > height - arrowMargin)
            top = std::min(std::max(middle + height - arrowMargin, outer.y() + height), top);
    }
    qreal arrowY = std::max(top - middle, arrowMargin);
    arrowY = std::min(arrowY, height - arrowMargin);
    // A visible frame lower than the arrow's margins must not put the tip above the panel.
    return {top, std::max<qreal>(arrowY, 0)};
}

Placement beside(const QRectF& anchor, qreal gap, const PopoverMetrics& metrics, const ScreenLayout& screens) {
    const QPointF centre = anchor.center();
    const qreal width = metrics.panelWidth + arrowInset;
    const ScreenFrame* screen = screenHolding(centre, screens);
    if (!screen) {
        // Nothing to stay within: beside the anchor at the full height.
        const qreal height = metrics.maxHeight;
        const qreal arrowY = std::max<qreal>(0, std::min(preferredArrowY, height - arrowMargin));
        return {{maxX(anchor) + gap, centre.y() + arrowY}, Placement::Arrow::leading, arrowY, height, anchor, metrics};
    }
    const QRectF visible = insetVisibleFrame(*screen);

    qreal x = maxX(anchor) + gap;
    Placement::Arrow arrow = Placement::Arrow::leading;
    // An exact fit stays on the right; the left side is not tested for room, the clamps below hold it in.
    if (maxX(visible) < x + width) {
        x = anchor.x() - gap - width;
        arrow = Placement::Arrow::trailing;
    }
    x = std::max(x, visible.x());
    x = std::min(x, maxX(visible) - width);

    const qreal height = std::max<qreal>(0, std::min(visible.height(), metrics.maxHeight));
    const auto [top, arrowY] = vertical(centre.y(), height, visible, screen->visibleFrame);
    return {{x, top}, arrow, arrowY, height, anchor, metrics};
}

Placement centred(const ScreenFrame& screen, const PopoverMetrics& metrics) {
    const QRectF& visible = screen.visibleFrame;
    const QPointF middle = visible.center();
    const qreal height = std::max<qreal>(0, std::min(visible.height() - centredInset, metrics.maxHeight));
    return {{middle.x() - metrics.panelWidth / 2, middle.y() + height / 2},
            Placement::Arrow::none,
            0,
            height,
            QRectF(middle, QSizeF(0, 0)),
            metrics};
}

}  // namespace

Anchor currentAnchor(const std::optional<QRectF>& caret, const std::optional<QPointF>& pointer,
                     const ScreenLayout& screens, const std::string& bundleID) {
    const Log::Private application{bundleID.empty() ? "none" : bundleID};
    if (caret) {
        Log::info(Log::Category::app) << "Placed at the caret in " << application;
        return Anchor::caret(*caret);
    }
    for (const ScreenFrame& screen : screens.screens) {
        if (pointer && ScreenLayout::contains(screen.frame, *pointer)) {
            Log::info(Log::Category::app) << "Placed at the pointer; no believable caret in " << application;
            return Anchor::pointer(*pointer);
        }
    }
    const ScreenFrame* main = screens.mainScreen();
    if (!main) {
        Log::info(Log::Category::app) << "Placed at the pointer; no screen";
        return Anchor::pointer(pointer.value_or(QPointF()));
    }
    Log::info(Log::Category::app) << (pointer ? "Placed at the screen centre"
                                              : "Placed at the screen centre; the pointer's place is not known");
    return Anchor::screenCentre(*main);
}

Placement placement(const Anchor& anchor, const PopoverMetrics& metrics, const ScreenLayout& screens) {
    if (const auto* caret = std::get_if<Anchor::Caret>(&anchor.value))
        return beside(caret->rect, caretGap, metrics, screens);
    if (const auto* pointer = std::get_if<Anchor::Pointer>(&anchor.value))
        return beside(QRectF(pointer->position, QSizeF(0, 0)), pointerGap, metrics, screens);
    return centred(std::get<Anchor::ScreenCentre>(anchor.value).screen, metrics);
}

Placement fitted(const Placement& placement, qreal height, const ScreenLayout& screens) {
    const ScreenFrame* screen = screenHolding(placement.anchorRect.center(), screens);
    if (placement.arrow == Placement::Arrow::none || !screen) return placement;
    Placement out = placement;
    const qreal panelHeight = std::min(height, placement.maxHeight);
    const auto [top, arrowY] =
        vertical(placement.anchorRect.center().y(), panelHeight, insetVisibleFrame(*screen), screen->visibleFrame);
    out.topLeft.setY(top);
    out.arrowY = arrowY;
    return out;
}

QPointF toastOrigin(const QSizeF& size, const QRectF& anchor, const QRectF& visible) {
    if (anchor == QRectF()) return {visible.center().x() - size.width() / 2, visible.center().y()};
    constexpr qreal spacing = 6;
    qreal x = anchor.x() - shadowMargin;
    qreal y = anchor.y() - spacing - size.height() + shadowMargin;
    if (y < visible.y()) y = maxY(anchor) + spacing - shadowMargin;
    x = std::max(x, visible.x());
    x = std::min(x, maxX(visible) - size.width());
    return {x, y};
}

QPointF besidePanelOrigin(const QSizeF& size, const QRectF& visible, qreal raise, const std::optional<QRectF>& panel) {
    // The content keeps the edge margin inside the visible frame: a card taller than the room left by the raise
    // comes down, and one taller than the frame keeps its top in sight.
    qreal y = visible.center().y() - size.height() / 2 + raise;
    y = std::max(y, visible.y() + edgeMargin - shadowMargin);
    y = std::min(y, maxY(visible) - edgeMargin - size.height() + shadowMargin);
    // As far from the panel as the panel keeps from the screen's edges.
    constexpr qreal gap = edgeMargin;
    const qreal contentWidth = size.width() - 2 * shadowMargin;
    const qreal lowest = visible.x() + edgeMargin;
    const qreal highest = maxX(visible) - edgeMargin - contentWidth;
    const qreal centred = std::max(std::min(visible.center().x() - contentWidth / 2, highest), lowest);
    const QRectF content(centred, y + shadowMargin, contentWidth, size.height() - 2 * shadowMargin);
    if (!panel || !content.intersects(*panel)) return {centred - shadowMargin, y};
    const qreal right = maxX(*panel) + gap;
    const qreal left = panel->x() - gap - contentWidth;
    const bool rightFits = right <= highest;
    const bool leftFits = left >= lowest;
    const bool rightIsRoomier = maxX(visible) - maxX(*panel) >= panel->x() - visible.x();
    qreal x = 0;
    if (rightFits && (!leftFits || rightIsRoomier)) {
        x = right;
    } else if (leftFits) {
        x = left;
    } else {
        x = rightIsRoomier ? std::max(highest, lowest) : lowest;
    }
    return {x - shadowMargin, y};
}

}  // namespace vanto::PlacementCalculator
