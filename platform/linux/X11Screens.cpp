#include "platform/linux/X11Screens.h"

#include "platform/linux/DesktopSession.h"

#include <xcb/xcb.h>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace vanto {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

ScreenInfo infoOf(const QScreen& screen) {
    return {screen.geometry(), screen.availableGeometry(), screen.devicePixelRatio()};
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Up to `count` 32-bit values of a property of `type`; empty when the window has no such property.
std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_window_t window, const char* name, xcb_atom_t type,
                                  std::uint32_t count) {
    const xcb_atom_t property = atom(connection, name);
    if (property == XCB_ATOM_NONE) return {};
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, property, type, 0, count),
                               &error),
        &std::free);
    std::free(error);
    if (!reply || reply->format != 32) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto length = std::size_t(xcb_get_property_value_length(reply.get())) / sizeof(std::uint32_t);
    return std::vector<std::uint32_t>(data, data + length);
}

std::optional<xcb_window_t> windowProperty(xcb_connection_t* connection, xcb_window_t window, const char* name) {
    const std::vector<std::uint32_t> found = values(connection, window, name, XCB_ATOM_WINDOW, 1);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, const char* name,
                                     std::uint32_t count) {
    return values(connection, window, name, XCB_ATOM_CARDINAL, count);
}

}  // namespace

std::vector<ScreenInfo> X11Screens::screens() {
    std::vector<ScreenInfo> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) out.push_back(infoOf(*primary));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) out.push_back(infoOf(*screen));
    return out;
}

std::optional<QPoint> X11Screens::pointer() {
    if (!DesktopSession::isWayland()) return QCursor::pos();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const std::optional<QRect> active = activeWindow(true);
    if (!connection || !active) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    ReplyPtr<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    // Both in device pixels.
    if (!reply || !active->contains(QPoint(reply->root_x, reply->root_y))) return std::nullopt;
    return QCursor::pos();
}

std::optional<QRect> X11Screens::activeWindowFrame() {
    return activeWindow(false);
}

std::optional<QRect> X11Screens::activeWindowOuterFrame() {
    return activeWindow(true);
}

std::optional<QRect> X11Screens::activeWindow(bool withDecorations) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::optional<xcb_window_t> window = windowProperty(connection, root, "_NET_ACTIVE_WINDOW");
    if (!window || *window == XCB_WINDOW_NONE) return std::nullopt;
    // A window that has just gone answers with errors, taken here so that they do not reach Qt's event handling.
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *window), &error), &std::free);
    std::free(std::exchange(error, nullptr));
    ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, *window, root, 0, 0), &error),
        &std::free);
    std::free(error);
    if (!geometry || !origin) return std::nullopt;
    const QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    if (!withDecorations) return frame;
    // Left, right, top and bottom, as the window manager tells them.
    const std::vector<std::uint32_t> extents = cardinals(connection, *window, "_NET_FRAME_EXTENTS", 4);
    if (extents.size() != 4) return frame;
    return frame.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

}  // namespace vanto
