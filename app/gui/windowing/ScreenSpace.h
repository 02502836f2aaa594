#pragma once

#include "app/gui/windowing/ScreenLayout.h"
#include "platform/Screens.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace vanto {

// The coordinates of one moment's screens and the conversions between them: device pixels (X11, AT-SPI), Qt's
// logical pixels (y growing downward from the top-left corner of the virtual desktop) and placement coordinates
// (y growing upward from the bottom-left corner of the primary screen, which need not lie at Qt's origin).
class ScreenSpace {
public:
    // `screens` with the primary first; the active window's frame in device pixels picks the main screen.
    explicit ScreenSpace(std::vector<ScreenInfo> screens, std::optional<QRect> activeWindowFrame = std::nullopt);

    const std::vector<ScreenInfo>& screens() const { return m_screens; }

    // Device to logical pixels, with the ratio of the screen that holds the point (a rectangle's centre); the
    // primary's ratio off every screen. Each screen keeps its top-left corner, as in Qt.
    QPointF logical(QPointF device) const;
    QRectF logical(const QRectF& device) const;

    // Qt's coordinates to placement coordinates and back.
    QPointF toPlacement(QPointF point) const;
    QRectF toPlacement(const QRectF& rect) const;
    QPointF fromPlacement(QPointF point) const;
    QRectF fromPlacement(const QRectF& rect) const;

    // The screens in placement coordinates, the main one that of the active window.
    ScreenLayout layout() const;

private:
    const ScreenInfo* screenAtDevicePoint(QPointF device) const;

    std::vector<ScreenInfo> m_screens;
    std::optional<std::size_t> m_main;
    // The primary screen's left and bottom edges in Qt's coordinates.
    qreal m_left = 0;
    qreal m_bottom = 0;
};

}  // namespace vanto
