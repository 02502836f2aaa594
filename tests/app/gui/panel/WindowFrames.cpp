/*
 * Records a window's successive pictures by way of the X Damage extension. The constructor starts
 * a thread running record() and returns once that thread watches the window or has given up.
 * record() then turns damage events into images through read() and appends them under the mutex
 * that frames() takes to copy them. Two atomic flags carry start and stop between the threads,
 * while now() shares none of this and opens a connection for a single read.
 */
#include "tests/app/gui/panel/WindowFrames.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace vanto::testing {

namespace {

// The window's pixels now, as the server holds them; null when the window is not viewable.
QImage read(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    QImage image;
    if (geometry && geometry->width > 0 && geometry->height > 0) {
        xcb_get_image_reply_t* pixels = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
            nullptr);
        // Depths 24 and 32 both come as 32 bits a pixel.
        if (pixels && xcb_get_image_data_length(pixels) == geometry->width * geometry->height * 4) {
            image = QImage(geometry->width, geometry->height, QImage::Format_RGB32);
            for (int row = 0; row < geometry->height; ++row)
                std::memcpy(image.scanLine(row), xcb_get_image_data(pixels) + row * geometry->width * 4,
                            std::size_t(geometry->width) * 4);
        }
        std::free(pixels);
    }
    std::free(geometry);
    return image;
}

}  // namespace

// m_thread is the last member declared, so the flags, the mutex and the vector exist before
// record() touches them.
WindowFrames::WindowFrames(std::uint32_t window) : m_window(window), m_thread([this] { record(); }) {
    // Drawing done before the thread watches would go unseen.
    while (!m_isWatching && !m_stops) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WindowFrames::~WindowFrames() {
    m_stops = true;
    m_thread.join();
}

QImage WindowFrames::now(std::uint32_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const QImage image = xcb_connection_has_error(connection) ? QImage() : read(connection, window);
    xcb_disconnect(connection);
    return image;
}

std::vector<QImage> WindowFrames::frames() {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void WindowFrames::record() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (xcb_connection_has_error(connection) || !damage || !damage->present) {
        // Raised here as well as in the destructor, so that the waiting constructor returns when
        // the server can't be reached or has no Damage; frames() then stays empty.
        m_stops = true;
        xcb_disconnect(connection);
        return;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_damage_damage_t watch = xcb_generate_id(connection);
    // At this level an event comes only when the damage goes from empty to non-empty, so each one
    // must be answered by a subtract or no further event follows.
    xcb_damage_create(connection, watch, m_window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // Once the server has taken the watch, nothing drawn afterwards goes unseen.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    m_isWatching = true;
    while (!m_stops) {
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool drawn = (event->response_type & 0x7F) == damage->first_event + XCB_DAMAGE_NOTIFY;
            std::free(event);
            if (!drawn) continue;
            // The grab holds other clients off until both the read and the subtract are done; a
            // drawing between the two would be cleared without a picture.
            xcb_grab_server(connection);
            const QImage frame = read(connection, m_window);
            xcb_damage_subtract(connection, watch, XCB_NONE, XCB_NONE);
            xcb_ungrab_server(connection);
            // Polling for events does not send buffered requests; without the flush the ungrab
            // could stay here and keep other clients blocked.
            xcb_flush(connection);
            if (frame.isNull()) continue;
            std::lock_guard lock(m_mutex);
            m_frames.push_back(frame);
        }
    }
    xcb_disconnect(connection);
}

}  // namespace vanto::testing
