#include "platform/linux/X11Workspace.h"

#include <xcb/xcb.h>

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

}  // namespace

X11Workspace::X11Workspace(DesktopEntries& entries) : m_entries(entries) {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11Workspace::~X11Workspace() {
    if (m_connection) xcb_disconnect(m_connection);
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
    if (!m_connection) return std::nullopt;
    const std::vector<std::uint32_t> active = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE) return std::nullopt;
    return identify(active.front());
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
        auto entry = m_entries.findByStartupWMClass(className);
        if (!entry) entry = m_entries.findByStartupWMClass(instance);
        id = entry ? entry->id : className;
    }
    if (id.empty()) return std::nullopt;
    if (const auto entry = m_entries.find(id)) return RunningApplication{id, entry->name};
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
