/*
 * Converts geometry between device pixels, Qt's logical pixels and placement coordinates for a
 * list of screens fixed at construction. The constructor derives the placement origin from the
 * first screen and picks the main one; the conversions and the layout then only read that state.
 */
#include "app/gui/windowing/ScreenSpace.h"

namespace vanto {

namespace {

// The corner stays unscaled and only the size grows, matching what logical() undoes: 1920 wide at
// x 1920 with ratio 2 spans 1920 to 5760.
QRectF deviceGeometry(const ScreenInfo& screen) {
    return QRectF(QPointF(screen.geometry.topLeft()), QSizeF(screen.geometry.size()) * screen.devicePixelRatio);
}

}  // namespace

ScreenSpace::ScreenSpace(std::vector<ScreenInfo> screens, std::optional<QRect> activeWindowFrame)
    : m_screens(std::move(screens)) {
    if (!m_screens.empty()) {
        const QRect& primary = m_screens.front().geometry;
        // Not QRect::bottom(), which is one less than y plus height.
        m_left = primary.x();
        m_bottom = primary.y() + primary.height();
    }
    if (activeWindowFrame) {
        const QPointF centre = logical(QRectF(*activeWindowFrame)).center();
        // Stops at the first match; without one the index stays empty and mainScreen() falls back
        // to the first screen.
        for (std::size_t index = 0; index < m_screens.size() && !m_main; ++index)
            if (ScreenLayout::contains(QRectF(m_screens[index].geometry), centre)) m_main = index;
    }
}

const ScreenInfo* ScreenSpace::screenAtDevicePoint(QPointF device) const {
    for (const ScreenInfo& screen : m_screens)
        if (ScreenLayout::contains(deviceGeometry(screen), device)) return &screen;
    return m_screens.empty() ? nullptr : &m_screens.front();
}

QPointF ScreenSpace::logical(QPointF device) const {
    const ScreenInfo* screen = screenAtDevicePoint(device);
    // Also keeps the division below from a zero ratio.
    if (!screen || screen->devicePixelRatio <= 0) return device;
    const QPointF origin(screen->geometry.topLeft());
    return origin + (device - origin) / screen->devicePixelRatio;
}

QRectF ScreenSpace::logical(const QRectF& device) const {
    // One ratio serves the whole rectangle, even where it reaches onto another screen.
    const ScreenInfo* screen = screenAtDevicePoint(device.center());
    if (!screen || screen->devicePixelRatio <= 0) return device;
    const QPointF origin(screen->geometry.topLeft());
    return QRectF(origin + (device.topLeft() - origin) / screen->devicePixelRatio,
                  device.size() / screen->devicePixelRatio);
}

QPointF ScreenSpace::toPlacement(QPointF point) const {
    return {point.x() - m_left, m_bottom - point.y()};
}

QRectF ScreenSpace::toPlacement(const QRectF& rect) const {
    // The lower edge becomes the origin: with m_bottom 1080, y 100 and height 200 give 780.
    return {rect.x() - m_left, m_bottom - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QPointF ScreenSpace::fromPlacement(QPointF point) const {
    return {point.x() + m_left, m_bottom - point.y()};
}

QRectF ScreenSpace::fromPlacement(const QRectF& rect) const {
    return {rect.x() + m_left, m_bottom - (rect.y() + rect.height()), rect.width(), rect.height()};
}

ScreenLayout ScreenSpace::layout() const {
    ScreenLayout layout;
    for (const ScreenInfo& screen : m_screens)
        layout.screens.push_back({toPlacement(QRectF(screen.geometry)), toPlacement(QRectF(screen.availableGeometry))});
    // Valid as an index because the loop keeps the order of m_screens.
    layout.mainIndex = m_main;
    return layout;
}

}  // namespace vanto
