#pragma once

#include "app/base/popover/Placement.h"
#include "app/base/popover/PopoverMetrics.h"
#include "app/gui/look/OuterShadow.h"
#include "app/gui/windowing/Anchor.h"
#include "app/gui/windowing/ScreenLayout.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <string>

// Where the panel and the panels beside it go, in placement coordinates: the origin at the bottom-left corner of the
// primary screen and y growing upward, so that a rectangle's top is its larger y and its origin its bottom-left
// corner. Pure functions; the anchor's choice is logged.
namespace vanto::PlacementCalculator {

// The depth of the panel's arrow; the placement adds it to the panel's width.
inline constexpr qreal arrowInset = 8;
inline constexpr qreal caretGap = 4;
inline constexpr qreal pointerGap = 14;
// From the panel's top edge down to the middle of its anchor, where there is room.
inline constexpr qreal preferredArrowY = 151;
// Kept from every edge of a screen's visible frame.
inline constexpr qreal edgeMargin = 8;
// The transparent margin that panel-like surfaces keep around their content for the shadow.
inline constexpr qreal shadowMargin = OuterShadow::margin;

// The caret when one was found; else the pointer when it is known and lies on a screen; else the middle of the main
// screen. Without any screen, the pointer (the origin when it is not known). `bundleID` (of the frontmost
// application, maybe empty) is for the log.
Anchor currentAnchor(const std::optional<QRectF>& caret, const std::optional<QPointF>& pointer,
                     const ScreenLayout& screens, const std::string& bundleID);
Placement placement(const Anchor& anchor, const PopoverMetrics& metrics, const ScreenLayout& screens);
// The placement of a panel `height` tall (its maximum at most): its top edge and arrow as `placement` would put them
// for a panel of that height, so that a panel lower than its maximum still points at the middle of its anchor near
// the bottom of a screen. An anchor nearer a screen's top or bottom than the arrow's tip can come to the panel's
// edges moves the panel into the edge margin. A placement without an arrow is kept.
Placement fitted(const Placement& placement, qreal height, const ScreenLayout& screens);
// The origin (bottom-left corner) of a panel of outer size `size` that keeps shadowMargin on every side: its
// content's top-left corner under the anchor's, or above the anchor when there is no room below, within `visible`;
// centred in `visible` for the zero rectangle.
QPointF toastOrigin(const QSizeF& size, const QRectF& anchor, const QRectF& visible);
// The origin of a large surface of outer size `size` (a preview, the shortcut table) that keeps shadowMargin on
// every side: centred on `visible` and raised by `raise`, unless its content would then cover `panel` (the panel's
// outline). Then it moves sideways beside the panel, to the side with room for it (the roomier when both have);
// when neither has, to the screen edge of the roomier side, where it covers the least of the panel. Its content
// stays edgeMargin inside `visible` (its top and left edges first, when it is larger).
QPointF besidePanelOrigin(const QSizeF& size, const QRectF& visible, qreal raise, const std::optional<QRectF>& panel);

}  // namespace vanto::PlacementCalculator
