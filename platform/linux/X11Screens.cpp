#include "platform/linux/X11Screens.h"

#include <xcb/xcb.h>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace vanto {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

ScreenInfo infoOf(const QScreen& screen) {
    return {screen.geometry(), screen.availableGeometry(), screen.devicePixelRatio()};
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

QPoint X11Screens::pointer() {
    return QCursor::pos();
}

std::optional<QRect> X11Screens::activeWindowFrame() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
    ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4) return std::nullopt;
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
    if (window == XCB_WINDOW_NONE) return std::nullopt;
    // A window that has just gone answers with errors, taken here so that they do not reach Qt's event handling.
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error), &std::free);
    std::free(std::exchange(error, nullptr));
    ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0), &error),
        &std::free);
    std::free(error);
    if (!geometry || !origin) return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

}  // namespace vanto
