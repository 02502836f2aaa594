#include "platform/linux/XInputConnection.h"

// Qt before Xlib, whose macros (Bool, Status) clash with Qt's names.
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace vanto {

std::unique_ptr<XInputConnection> XInputConnection::open(std::function<void()> readable) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) {
        XCloseDisplay(display);
        return nullptr;
    }
    std::unique_ptr<XInputConnection> connection(new XInputConnection(display, opcode));
    connection->m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(connection->m_notifier.get(), &QSocketNotifier::activated, connection->m_notifier.get(),
                     std::move(readable));
    return connection;
}

XInputConnection::XInputConnection(Display* display, int opcode) : m_display(display), m_opcode(opcode) {}

XInputConnection::~XInputConnection() {
    m_notifier.reset();
    XCloseDisplay(m_display);
}

void XInputConnection::select(std::initializer_list<int> types) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (const int type : types) XISetMask(bits, type);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    XFlush(m_display);
}

void XInputConnection::read(const std::function<void(const RawEvent&)>& handle) {
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(m_display, &cookie)) continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        const RawEvent rawEvent{cookie.evtype, raw->sourceid, raw->detail};
        // Freed first: the handler may read further events.
        XFreeEventData(m_display, &cookie);
        handle(rawEvent);
    }
}

}  // namespace vanto
