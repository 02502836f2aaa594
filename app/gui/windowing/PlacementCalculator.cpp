#include "app/gui/windowing/PlacementCalculator.h"

#include "core/support/Log.h"

#include <algorithm>

namespace vanto::PlacementCalculator {

namespace {

// The closest the arrow's tip comes to the panel's top and bottom edges.
constexpr qreal arrowMargin = 24;
// A screen-centred panel keeps this much of the visible frame free.
constexpr qreal centredInset = 16;

qreal maxX(const QRectF& rect) {
    return rect.x() + rect.width();
}
qreal maxY(const QRectF& rect) {
    return rect.y() + rect.height();
}

// The screen the anchor lies on: the first whose frame, grown by a point, holds its centre; else the main screen.
const ScreenFrame* screenHolding(QPointF centre, const ScreenLayout& screens) {
    for (const ScreenFrame& screen : screens.screens)
        if (ScreenLayout::contains(screen.frame.adjusted(-1, -1, 1, 1), centre)) return &screen;
    return screens.mainScreen();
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
    const QRectF visible = screen->visibleFrame.adjusted(edgeMargin, edgeMargin, -edgeMargin, -edgeMargin);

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
    qreal top = std::min(maxY(visible), centre.y() + preferredArrowY);
    top = std::max(top, visible.y() + height);
    qreal arrowY = std::max(top - centre.y(), arrowMargin);
    arrowY = std::min(arrowY, height - arrowMargin);
    // A visible frame lower than the arrow's margins must not put the tip above the panel.
    arrowY = std::max<qreal>(arrowY, 0);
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

Anchor currentAnchor(const std::optional<QRectF>& caret, QPointF pointer, const ScreenLayout& screens,
                     const std::string& bundleID) {
    const Log::Private application{bundleID.empty() ? "none" : bundleID};
    if (caret) {
        Log::info(Log::Category::app) << "Placed at the caret in " << application;
        return Anchor::caret(*caret);
    }
    for (const ScreenFrame& screen : screens.screens) {
        if (ScreenLayout::contains(screen.frame, pointer)) {
            Log::info(Log::Category::app) << "Placed at the pointer; no believable caret in " << application;
            return Anchor::pointer(pointer);
        }
    }
    const ScreenFrame* main = screens.mainScreen();
    if (!main) {
        Log::info(Log::Category::app) << "Placed at the pointer; no screen";
        return Anchor::pointer(pointer);
    }
    Log::info(Log::Category::app) << "Placed at the screen centre";
    return Anchor::screenCentre(*main);
}

Placement placement(const Anchor& anchor, const PopoverMetrics& metrics, const ScreenLayout& screens) {
    if (const auto* caret = std::get_if<Anchor::Caret>(&anchor.value))
        return beside(caret->rect, caretGap, metrics, screens);
    if (const auto* pointer = std::get_if<Anchor::Pointer>(&anchor.value))
        return beside(QRectF(pointer->position, QSizeF(0, 0)), pointerGap, metrics, screens);
    return centred(std::get<Anchor::ScreenCentre>(anchor.value).screen, metrics);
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
    const QPointF centred(visible.center().x() - size.width() / 2, visible.center().y() - size.height() / 2 + raise);
    const QRectF content = QRectF(centred, size).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    if (!panel || !content.intersects(*panel)) return centred;
    // As far from the panel as the panel keeps from the screen's edges.
    constexpr qreal gap = edgeMargin;
    const qreal lowest = visible.x() + edgeMargin;
    const qreal highest = maxX(visible) - edgeMargin - content.width();
    const qreal right = maxX(*panel) + gap;
    const qreal left = panel->x() - gap - content.width();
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
    return {x - shadowMargin, centred.y()};
}

}  // namespace vanto::PlacementCalculator
