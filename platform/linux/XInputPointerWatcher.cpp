#include "platform/linux/XInputPointerWatcher.h"

// Qt before Xlib, whose macros (Bool, Status) clash with Qt's names.
#include <QSocketNotifier>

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

XInputPointerWatcher::~XInputPointerWatcher() {
    m_notifier.reset();
    if (m_display) XCloseDisplay(m_display);
}

void XInputPointerWatcher::start(std::function<void(WindowId)> pressed) {
    m_pressed = std::move(pressed);
    if (open()) select(true);
}

void XInputPointerWatcher::stop() {
    m_pressed = {};
    if (m_display) select(false);
}

bool XInputPointerWatcher::open() {
    if (m_display) return true;
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    int event = 0, error = 0;
    // Raw events of master devices need XInput 2.1 or later.
    int major = 2, minor = 2;
    if (!XQueryExtension(m_display, "XInputExtension", &m_opcode, &event, &error) ||
        XIQueryVersion(m_display, &major, &minor) != Success) {
        XCloseDisplay(m_display);
        m_display = nullptr;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
    return true;
}

void XInputPointerWatcher::select(bool presses) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (presses) XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    XFlush(m_display);
}

void XInputPointerWatcher::drain() {
    // The pointer query may read further events into the queue, where the socket no longer tells of them.
    do {
        bool pressed = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(m_display, &cookie))
                continue;
            if (cookie.evtype == XI_RawButtonPress && isClick(static_cast<XIRawEvent*>(cookie.data)->detail))
                pressed = true;
            XFreeEventData(m_display, &cookie);
        }
        if (!pressed || !m_pressed) continue;
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &buttons);
        // The callback may stop the watching.
        const auto callback = m_pressed;
        callback(child);
    } while (m_display && XQLength(m_display) > 0);
}

}  // namespace vanto
