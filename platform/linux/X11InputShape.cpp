#include "platform/linux/X11InputShape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

#include <cmath>
#include <vector>

namespace vanto {

void X11InputShape::set(QWindow& window, const QRegion& region) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const auto window32 = static_cast<xcb_window_t>(window.winId());
    if (region.isEmpty()) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window32, 0, 0, XCB_NONE);
    } else {
        // The server counts device pixels.
        const qreal scale = window.devicePixelRatio();
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& rect : region) {
            const int left = int(std::floor(rect.left() * scale));
            const int top = int(std::floor(rect.top() * scale));
            const int right = int(std::ceil((rect.right() + 1) * scale));
            const int bottom = int(std::ceil((rect.bottom() + 1) * scale));
            rectangles.push_back({static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                  static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top)});
        }
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window32, 0,
                             0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

}  // namespace vanto
