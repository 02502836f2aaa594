/*
 * Gathers desktop appearance settings from three sources: the settings portal over D-Bus, Qt's
 * palette, and the X server for whether a compositor runs. Portal replies and change signals meet
 * in apply, palette changes arrive through the event filter, and compositor changes through a
 * private X connection watched by a socket notifier. Updates after construction go through change,
 * which compares the state before and after and emits signals for what differs.
 */
#include "platform/linux/LinuxDesktopPreferences.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <cstdlib>
#include <string>

namespace vanto {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString contrastKey = QStringLiteral("contrast");
const QString animationsKey = QStringLiteral("enable-animations");

// The portal answers within this or not at all; nothing waits for it.
constexpr int portalTimeoutMs = 2000;

// Read wraps the value in one more variant than ReadOne; either may arrive.
QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// Lightness runs from 0 to 255, so the middle divides dark from light: a window colour of #303030
// has 48 and is dark.
bool paletteIsDark() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace

LinuxDesktopPreferences::LinuxDesktopPreferences(QDBusConnection bus, QObject* parent)
    : DesktopPreferences(parent), m_bus(std::move(bus)), m_paletteIsDark(paletteIsDark()) {
    if (qApp) qApp->installEventFilter(this);
    if (m_bus.isConnected()) {
        // Connected before the reads, so that a setting changed in between still arrives. The
        // replies come later through the event loop; until then the members keep their initial
        // values.
        m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                      SLOT(settingChanged(QString, QString, QDBusVariant)));
        read(appearanceGroup, colorSchemeKey);
        read(appearanceGroup, contrastKey);
        read(interfaceGroup, animationsKey);
    }
    watchCompositor();
}

LinuxDesktopPreferences::~LinuxDesktopPreferences() {
    // The notifier watches the connection's file descriptor, which xcb_disconnect closes, so it
    // has to go first.
    m_notifier.reset();
    if (m_connection) xcb_disconnect(m_connection);
}

// In the portal's color-scheme, 1 prefers dark and 2 prefers light. Any other value, such as 0 for
// no preference, leaves the choice to the palette.
bool LinuxDesktopPreferences::isDark() const {
    if (m_colorScheme == 1) return true;
    if (m_colorScheme == 2) return false;
    return m_paletteIsDark;
}

LinuxDesktopPreferences::State LinuxDesktopPreferences::state() const {
    return {isDark(), increasedContrast(), reducedMotion(), reducedTransparency()};
}

// Signals follow the resulting state, not the raw inputs: if the palette turns dark while the
// portal already says 1, isDark stays true and nothing is emitted. They are sent after the whole
// update, so a slot sees the new values.
void LinuxDesktopPreferences::change(const std::function<void()>& apply) {
    const State before = state();
    apply();
    const State after = state();
    if (before.isDark != after.isDark) emit isDarkChanged();
    if (before.increasedContrast != after.increasedContrast) emit increasedContrastChanged();
    if (before.reducedMotion != after.reducedMotion) emit reducedMotionChanged();
    if (before.reducedTransparency != after.reducedTransparency) emit reducedTransparencyChanged();
}

bool LinuxDesktopPreferences::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        change([this] { m_paletteIsDark = paletteIsDark(); });
    // The event is observed, not consumed, so its normal handling goes on.
    return false;
}

// Asks without waiting. The retry passes oldMethod as true, which rules out another one; any other
// error leaves the setting as it was.
void LinuxDesktopPreferences::read(const QString& group, const QString& key, bool oldMethod) {
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       oldMethod ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << group << key;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, portalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key, oldMethod] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            // Portals before version 2 know only Read.
            if (!oldMethod && reply.error().type() == QDBusError::UnknownMethod) read(group, key, true);
            return;
        }
        apply(group, key, reply.value().variant());
    });
}

void LinuxDesktopPreferences::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    apply(group, key, value.variant());
}

void LinuxDesktopPreferences::apply(const QString& group, const QString& key, const QVariant& wrapped) {
    // Both the replies and the change signal come through here, so the extra wrapping is removed
    // in one place.
    const QVariant value = unwrapped(wrapped);
    bool isNumber = false;
    const std::uint32_t number = value.toUInt(&isNumber);
    // A value takes effect when group, key and type all fit. Others are ignored, which matters
    // because the change signal reports settings of any group.
    if (group == appearanceGroup && key == colorSchemeKey && isNumber) {
        change([&] { m_colorScheme = number; });
    } else if (group == appearanceGroup && key == contrastKey && isNumber) {
        change([&] { m_contrast = number; });
    } else if (group == interfaceGroup && key == animationsKey && value.userType() == QMetaType::Bool) {
        change([&] { m_animations = value.toBool(); });
    }
}

void LinuxDesktopPreferences::watchCompositor() {
    // Without a display there is no compositor to watch, and m_connection is left untouched.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, and that object still has to be released.
    // Clearing the pointer keeps the destructor and compositorOwnerExists from using it.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps to the screen that the display name chose: for ":0.1" the number is 1, so the iterator
    // moves once.
    for (int i = 0; i < screenNumber && roots.rem; ++i) xcb_screen_next(&roots);
    const xcb_screen_t* screen = roots.data;
    // Never mapped, so never seen: it serves as the window that the selection events below are
    // addressed to.
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    // A running compositor owns a selection named after its screen, _NET_WM_CM_S0 for screen 0.
    // The 0 passed to xcb_intern_atom creates the atom if needed, so a compositor that starts
    // later can be noticed.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    if (atom) m_compositorAtom = atom->atom;
    std::free(atom);

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        // XFixes requires a client to state its version before other requests. The answer itself
        // is not needed, just freed.
        std::free(xcb_xfixes_query_version_reply(
            m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        m_xfixesEventBase = xfixes->first_event;
        // The events cover a new owner as well as an owner that vanishes because its window is
        // destroyed or its client disconnects.
        xcb_xfixes_select_selection_input(m_connection, m_window, m_compositorAtom,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    // Asked after subscribing, so that a change in between produces an event. It is set directly,
    // without change, as part of the initial state.
    m_hasCompositor = compositorOwnerExists();
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { drainEvents(); });
}

// Waits for the server's answer; without a connection, an atom or a reply the result is no
// compositor.
bool LinuxDesktopPreferences::compositorOwnerExists() {
    if (!m_connection || m_compositorAtom == 0) return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_compositorAtom), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

// Empties the queue before asking for the owner, so a burst of events costs one query and the last
// state counts.
void LinuxDesktopPreferences::drainEvents() {
    bool ownerChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by another client and is masked off: with a base of 87,
        // both 87 and 215 match.
        if (m_xfixesEventBase >= 0 && (event->response_type & 0x7F) == m_xfixesEventBase + XCB_XFIXES_SELECTION_NOTIFY)
            ownerChanged = true;
        std::free(event);
    }
    if (ownerChanged) change([this] { m_hasCompositor = compositorOwnerExists(); });
}

}  // namespace vanto
