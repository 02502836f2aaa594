#include "platform/linux/X11Workspace.h"

#include "platform/linux/AtspiFocus.h"

#include <poll.h>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vanto {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Longest property read, in 32-bit units: far more than any name or window list.
constexpr std::uint32_t propertyLimit = 1 << 16;

constexpr std::string_view desktopSuffix = ".desktop";

// How long the server may take to tell its time.
constexpr std::chrono::milliseconds serverTimeLimit{200};
// Windows above the focus window searched for its process.
constexpr int ancestorLimit = 16;

}  // namespace

// The connection of the focus watches and the watches alive, shared with them so that a watch may outlive the
// workspace.
struct X11Workspace::FocusEvents {
    struct Watcher {
        std::function<void()> changed;
        std::vector<std::uint32_t> windows;
    };

    ~FocusEvents() {
        notifier.reset();
        xcb_disconnect(connection);
    }
    void select(std::uint32_t window, std::uint32_t mask) const {
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    }
    // Selects what the watches alive need, and nothing on the windows that only ended ones needed.
    void reselect(const std::vector<std::uint32_t>& ended) const {
        std::vector<std::uint32_t> needed;
        for (const auto& watcher : watchers)
            needed.insert(needed.end(), watcher->windows.begin(), watcher->windows.end());
        for (const std::uint32_t window : ended)
            if (std::find(needed.begin(), needed.end(), window) == needed.end()) select(window, 0);
        for (const std::uint32_t window : needed) select(window, XCB_EVENT_MASK_FOCUS_CHANGE);
        select(root, watchers.empty() ? 0 : std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE});
    }
    void drain() const {
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const std::uint8_t type = event->response_type & 0x7F;
            changed = changed || type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT ||
                      (type == XCB_PROPERTY_NOTIFY &&
                       reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == activeWindow);
            std::free(event);
        }
        if (!changed) return;
        // A watcher may end itself or others while told.
        std::vector<std::weak_ptr<Watcher>> told(watchers.begin(), watchers.end());
        for (const auto& watcher : told)
            if (const auto alive = watcher.lock()) alive->changed();
    }

    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
    std::uint32_t activeWindow = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::shared_ptr<Watcher>> watchers;
};

class X11Workspace::Watch : public FocusWatch {
public:
    Watch(std::weak_ptr<FocusEvents> events, std::shared_ptr<FocusEvents::Watcher> watcher)
        : m_events(std::move(events)), m_watcher(std::move(watcher)) {}
    ~Watch() override {
        const auto events = m_events.lock();
        if (!events) return;
        std::erase(events->watchers, m_watcher);
        events->reselect(m_watcher->windows);
        xcb_flush(events->connection);
    }

private:
    std::weak_ptr<FocusEvents> m_events;
    std::shared_ptr<FocusEvents::Watcher> m_watcher;
};

X11Workspace::X11Workspace(DesktopEntries& entries) : m_entries(entries) {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Client ids came with version 1.2 of the extension.
    const xcb_query_extension_reply_t* resources = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (resources && resources->present) {
        ReplyPtr<xcb_res_query_version_reply_t> version(
            xcb_res_query_version_reply(m_connection, xcb_res_query_version(m_connection, 1, 2), nullptr), &std::free);
        m_knowsClients =
            version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
    }
}

X11Workspace::~X11Workspace() {
    stopWatching();
    if (!m_connection) return;
    if (m_clockWindow) xcb_destroy_window(m_connection, m_clockWindow);
    xcb_disconnect(m_connection);
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
    const std::optional<std::uint32_t> active = activeWindow();
    return active ? identify(*active) : std::nullopt;
}

std::optional<RunningApplication> X11Workspace::applicationOwning(Pasteboard::WindowId window) {
    if (!m_connection || window == XCB_WINDOW_NONE) return std::nullopt;
    return identify(window);
}

std::optional<std::string> X11Workspace::applicationName(const std::string& bundleID) {
    const auto entry = m_entries.find(bundleID);
    return entry ? std::optional(entry->name) : std::nullopt;
}

std::optional<std::string> X11Workspace::applicationIcon(const std::string& bundleID) {
    const auto entry = m_entries.find(bundleID);
    return entry && !entry->icon.empty() ? std::optional(entry->icon) : std::nullopt;
}

std::vector<InstalledApplication> X11Workspace::installedApplications() {
    std::vector<InstalledApplication> applications;
    for (const DesktopEntries::Entry& entry : m_entries.entries())
        if (!entry.noDisplay) applications.push_back({entry.id, entry.name});
    return applications;
}

std::optional<std::int64_t> X11Workspace::frontmostProcess() {
    const std::optional<std::uint32_t> active = activeWindow();
    return active ? processOf(*active) : std::nullopt;
}

std::optional<ClientId> X11Workspace::frontmostClient() {
    const std::optional<std::uint32_t> active = activeWindow();
    return active ? clientOwning(*active) : std::nullopt;
}

std::optional<std::uint32_t> X11Workspace::activeWindow() {
    if (!m_connection) return std::nullopt;
    const std::vector<std::uint32_t> active = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE) return std::nullopt;
    return active.front();
}

std::optional<std::int64_t> X11Workspace::keyboardFocusProcess() {
    if (!m_connection) return std::nullopt;
    ReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr), &std::free);
    // None and PointerRoot name no client.
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return std::nullopt;
    // The focus may rest on a child of the client's window. Named as the active window names its process, which a
    // paste compares it with.
    return namedProcess(focus->focus);
}

std::optional<std::int64_t> X11Workspace::namedProcess(std::uint32_t window) {
    for (int level = 0; level < ancestorLimit && window != XCB_WINDOW_NONE && window != m_root; ++level) {
        if (const auto process = processOf(window)) return process;
        xcb_generic_error_t* error = nullptr;
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), &error), &std::free);
        std::free(error);
        if (!tree) break;
        window = tree->parent;
    }
    return std::nullopt;
}

std::optional<RunningApplication> X11Workspace::applicationOfProcess(std::int64_t process) {
    if (!m_connection) return std::nullopt;
    for (const std::uint32_t client : cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        if (pid(client) != process) continue;
        if (auto application = identify(client)) return application;
    }
    return std::nullopt;
}

bool X11Workspace::activate(std::int64_t process) {
    if (!m_connection) return false;
    // Bottom to top: the last one of the process is the one it used most recently.
    const std::vector<std::uint32_t> stacking = cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    const auto window = std::find_if(stacking.rbegin(), stacking.rend(),
                                     [&](std::uint32_t client) { return processOf(client) == process; });
    if (window == stacking.rend()) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = *window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = serverTime();
    xcb_send_event(m_connection, false, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
    return true;
}

std::string X11Workspace::focusedRole(std::int64_t process) {
    return AtspiFocus::focusedRole(process, focusedRoleLimit);
}

void X11Workspace::observeActiveWindow(std::function<void()> changed) {
    m_activeWindowChanged = std::move(changed);
    if (m_activeWindowChanged)
        watchActiveWindow();
    else
        stopWatching();
}

std::unique_ptr<FocusWatch> X11Workspace::watchFocus(std::int64_t process, std::function<void()> changed) {
    auto watcher = std::make_shared<FocusEvents::Watcher>(FocusEvents::Watcher{std::move(changed), {}});
    if (!m_connection) return std::make_unique<Watch>(std::weak_ptr<FocusEvents>(), std::move(watcher));
    if (!m_focusEvents) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return std::make_unique<Watch>(std::weak_ptr<FocusEvents>(), std::move(watcher));
        }
        m_focusEvents = std::make_shared<FocusEvents>();
        m_focusEvents->connection = connection;
        m_focusEvents->root = m_root;
        m_focusEvents->activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_focusEvents->notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
        QObject::connect(m_focusEvents->notifier.get(), &QSocketNotifier::activated, m_focusEvents->notifier.get(),
                         [events = m_focusEvents.get()] { events->drain(); });
    }
    for (const std::uint32_t client : cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))
        if (processOf(client) == process) watcher->windows.push_back(client);
    m_focusEvents->watchers.push_back(watcher);
    m_focusEvents->reselect({});
    // A round trip: the server selects the events before the caller reads the focus, so no change falls between.
    std::free(
        xcb_get_input_focus_reply(m_focusEvents->connection, xcb_get_input_focus(m_focusEvents->connection), nullptr));
    // Events the reply brought along wait in the connection's queue, where the notifier does not see them.
    QMetaObject::invokeMethod(
        m_focusEvents->notifier.get(), [events = m_focusEvents.get()] { events->drain(); }, Qt::QueuedConnection);
    return std::make_unique<Watch>(m_focusEvents, std::move(watcher));
}

// A connection of its own, so that no change is lost among the replies of the other one, and none that happened
// before the watching began is delivered.
void X11Workspace::watchActiveWindow() {
    if (m_watch || !m_connection) return;
    m_watch = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_watch)) {
        xcb_disconnect(m_watch);
        m_watch = nullptr;
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_watch)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_watch, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_watch);
    m_watchNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_watch), QSocketNotifier::Read);
    QObject::connect(m_watchNotifier.get(), &QSocketNotifier::activated, m_watchNotifier.get(),
                     [this] { drainWatch(); });
}

void X11Workspace::stopWatching() {
    m_watchNotifier.reset();
    if (m_watch) xcb_disconnect(m_watch);
    m_watch = nullptr;
}

void X11Workspace::drainWatch() {
    const std::uint32_t active = atom("_NET_ACTIVE_WINDOW");
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_watch)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == active)
            changed = true;
        std::free(event);
    }
    // Told from the next turn of the event loop, where the observer may stop the watching (and so end the notifier);
    // a stop drops a call not yet made.
    if (changed)
        QMetaObject::invokeMethod(
            m_watchNotifier.get(),
            [this] {
                const auto observer = m_activeWindowChanged;
                if (observer) observer();
            },
            Qt::QueuedConnection);
}

// The server names the client whose id range holds the window's id (every client makes its ids in a range of its
// own): the one that made it, whatever the window claims. It knows a client however it connected, where it may
// know no process of it (over TCP) or another than the window names (a relay's; a sandboxed one's outside number).
std::optional<ClientId> X11Workspace::clientOwning(Pasteboard::WindowId window) {
    // An id of 0 would ask for every client.
    if (!m_connection || !m_knowsClients || window == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_CLIENT_XID};
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids(m_connection, 1, &spec), &error),
        &std::free);
    std::free(error);
    if (!reply) return std::nullopt;
    for (auto id = xcb_res_query_client_ids_ids_iterator(reply.get()); id.rem; xcb_res_client_id_value_next(&id)) {
        // 0 is the server's own.
        if ((id.data->spec.mask & XCB_RES_CLIENT_ID_MASK_CLIENT_XID) && id.data->spec.client != 0)
            return id.data->spec.client;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> X11Workspace::processOf(std::uint32_t window) {
    if (const auto process = pid(window)) return process;
    const std::vector<std::uint32_t> leader = cardinals(window, "WM_CLIENT_LEADER", XCB_ATOM_WINDOW);
    if (leader.empty() || leader.front() == XCB_WINDOW_NONE || leader.front() == window) return std::nullopt;
    return pid(leader.front());
}

// The server's time now, read from the notification of a change to a property of our own window (ICCCM 2.1).
std::uint32_t X11Workspace::serverTime() {
    const std::uint32_t clock = atom("VANTO_CLOCK");
    if (!m_clockWindow) {
        m_clockWindow = xcb_generate_id(m_connection);
        const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clockWindow, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clockWindow, clock, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(m_connection);
    const auto deadline = std::chrono::steady_clock::now() + serverTimeLimit;
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const bool isOurs = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                                reinterpret_cast<xcb_property_notify_event_t*>(event)->window == m_clockWindow;
            const std::uint32_t time = isOurs ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
            std::free(event);
            if (isOurs) return time;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(m_connection)) return XCB_CURRENT_TIME;
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()) + 1);
    }
}

std::optional<RunningApplication> X11Workspace::identify(std::uint32_t window) {
    std::vector<std::uint32_t> candidates{window};
    const std::vector<std::uint32_t> leader = cardinals(window, "WM_CLIENT_LEADER", XCB_ATOM_WINDOW);
    if (!leader.empty() && leader.front() != XCB_WINDOW_NONE && leader.front() != window)
        candidates.push_back(leader.front());
    for (const std::uint32_t candidate : candidates) {
        if (auto application = named(candidate)) return application;
    }
    std::optional<std::uint32_t> process;
    for (const std::uint32_t candidate : candidates) {
        if ((process = pid(candidate))) break;
    }
    if (!process) return std::nullopt;
    for (const std::uint32_t client : cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        if (pid(client) != process) continue;
        if (auto application = named(client)) return application;
    }
    return std::nullopt;
}

std::optional<RunningApplication> X11Workspace::named(std::uint32_t window) {
    const std::uint32_t utf8 = atom("UTF8_STRING");
    std::string id = text(window, "_GTK_APPLICATION_ID", utf8);
    if (id.empty()) {
        id = text(window, "_KDE_NET_WM_DESKTOP_FILE", utf8);
        if (id.ends_with(desktopSuffix)) id.resize(id.size() - desktopSuffix.size());
    }
    // WM_CLASS holds two strings: the instance name, then the class.
    const std::string wmClass = text(window, "WM_CLASS", XCB_ATOM_STRING);
    const std::string instance = wmClass.substr(0, wmClass.find('\0'));
    std::string className;
    if (const auto end = wmClass.find('\0'); end != std::string::npos) {
        className = wmClass.substr(end + 1);
        className = className.substr(0, className.find('\0'));
    }
    if (id.empty() && !className.empty()) {
        const auto entry = m_entries.findByWindowClass(instance, className);
        id = entry ? entry->id : className;
    }
    if (id.empty()) return std::nullopt;
    if (const auto entry = m_entries.find(id))
        return RunningApplication{.bundleID = id, .name = entry->name, .isTerminalEmulator = entry->isTerminalEmulator};
    return RunningApplication{id, className.empty() ? id : className};
}

std::optional<std::uint32_t> X11Workspace::pid(std::uint32_t window) {
    const std::vector<std::uint32_t> values = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    return values.empty() || values.front() == 0 ? std::nullopt : std::optional(values.front());
}

std::vector<std::uint32_t> X11Workspace::cardinals(std::uint32_t window, const char* property, std::uint32_t type) {
    const auto reply = read(window, property, type);
    if (!reply || reply->type != type || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::string X11Workspace::text(std::uint32_t window, const char* property, std::uint32_t type) {
    const auto reply = read(window, property, type);
    if (!reply || reply->type != type || reply->format != 8) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
    // A single string may carry its terminator.
    if (type != XCB_ATOM_STRING && !value.empty() && value.back() == '\0') value.pop_back();
    return value;
}

X11Workspace::PropertyReply X11Workspace::read(std::uint32_t window, const char* property, std::uint32_t type) {
    xcb_generic_error_t* error = nullptr;
    // A window that has gone answers with an error, taken here so that it does not pile up among the events.
    PropertyReply reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, false, window, atom(property), type, 0, propertyLimit),
                               &error),
        &std::free);
    std::free(error);
    return reply;
}

std::uint32_t X11Workspace::atom(const char* name) {
    if (const auto found = m_atoms.find(name); found != m_atoms.end()) return found->second;
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection,
                              xcb_intern_atom(m_connection, false, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    const std::uint32_t value = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    if (value != XCB_ATOM_NONE) m_atoms.emplace(name, value);
    return value;
}

}  // namespace vanto
