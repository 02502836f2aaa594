#include "platform/linux/XInputPointerWatcher.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace vanto {

namespace {

// Buttons 4 to 7 are the wheel's steps, not clicks.
bool isClick(int button) {
    return button < 4 || button > 7;
}

}  // namespace

XInputPointerWatcher::XInputPointerWatcher() = default;

XInputPointerWatcher::~XInputPointerWatcher() = default;

void XInputPointerWatcher::start(std::function<void(WindowId)> pressed) {
    m_pressed = std::move(pressed);
    if (open()) m_connection->select({XI_RawButtonPress});
}

void XInputPointerWatcher::stop() {
    m_pressed = {};
    if (m_connection) m_connection->select({});
}

bool XInputPointerWatcher::open() {
    if (!m_connection) m_connection = XInputConnection::open([this] { drain(); });
    return m_connection != nullptr;
}

void XInputPointerWatcher::drain() {
    Display* display = m_connection->display();
    // The pointer query may read further events into the queue, where the socket no longer tells of them.
    do {
        bool pressed = false;
        m_connection->read([&pressed](const XInputConnection::RawEvent& event) {
            if (event.type == XI_RawButtonPress && isClick(event.detail)) pressed = true;
        });
        if (!pressed || !m_pressed) continue;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &buttons);
        // The callback may stop the watching.
        const auto callback = m_pressed;
        callback(child);
    } while (XQLength(display) > 0);
}

}  // namespace vanto
