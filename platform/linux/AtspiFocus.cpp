// GLib's headers name struct members "signals", which Qt defines as a keyword: they come first.
#include <atspi/atspi.h>

#include "platform/linux/AtspiFocus.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <memory>

namespace vanto::AtspiFocus {

namespace {

using Clock = std::chrono::steady_clock;

struct Unref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

// Nodes searched for the focus when the application cannot be asked for it at once.
constexpr int searchLimit = 2000;

// Whether the accessibility bus runs, asked without starting it.
bool busRuns(std::chrono::milliseconds limit) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "NameHasOwner");
    call << QStringLiteral("org.a11y.Bus");
    const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(limit.count()));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().front().toBool();
}

bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    std::unique_ptr<AtspiStateSet, Unref> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

// Through the application's collection interface: one call, where the toolkit offers it.
Accessible focusedByCollection(AtspiAccessible* application) {
    std::unique_ptr<AtspiCollection, Unref> collection(atspi_accessible_get_collection_iface(application));
    if (!collection) return nullptr;
    std::unique_ptr<AtspiStateSet, Unref> states(atspi_state_set_new(nullptr));
    atspi_state_set_add(states.get(), ATSPI_STATE_FOCUSED);
    std::unique_ptr<AtspiMatchRule, Unref> rule(
        atspi_match_rule_new(states.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_NONE, nullptr,
                             ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE, false));
    GError* error = nullptr;
    GArray* matches = atspi_collection_get_matches(collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL,
                                                   1, true, &error);
    if (error) g_error_free(error);
    if (!matches) return nullptr;
    Accessible found(matches->len > 0 ? g_array_index(matches, AtspiAccessible*, 0) : nullptr);
    for (guint i = 1; i < matches->len; ++i) g_object_unref(g_array_index(matches, AtspiAccessible*, i));
    g_array_free(matches, true);
    return found;
}

// Depth first through the tree, until the deadline or the node limit.
Accessible focusedBySearch(AtspiAccessible* node, Clock::time_point deadline, int& budget) {
    if (--budget < 0 || Clock::now() > deadline) return nullptr;
    if (hasState(node, ATSPI_STATE_FOCUSED)) return Accessible(static_cast<AtspiAccessible*>(g_object_ref(node)));
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < count; ++i) {
        Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
        if (!child) continue;
        if (Accessible found = focusedBySearch(child.get(), deadline, budget)) return found;
    }
    return nullptr;
}

}  // namespace

std::string focusedRole(std::int64_t pid, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    if (!busRuns(limit)) return "unknown";
    static const bool isReady = atspi_init() >= 0;
    if (!isReady) return "unknown";
    atspi_set_timeout(static_cast<gint>(limit.count()), static_cast<gint>(limit.count()));

    Accessible desktop(atspi_get_desktop(0));
    if (!desktop) return "unknown";
    Accessible application;
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < count && !application && Clock::now() < deadline; ++i) {
        Accessible child(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        if (child && atspi_accessible_get_process_id(child.get(), nullptr) == pid) application = std::move(child);
    }
    if (!application) return "unknown";

    Accessible focused = focusedByCollection(application.get());
    int budget = searchLimit;
    if (!focused) focused = focusedBySearch(application.get(), deadline, budget);
    if (!focused) return Clock::now() > deadline ? "unknown" : "none";
    gchar* role = atspi_accessible_get_role_name(focused.get(), nullptr);
    const std::string name = role ? role : "unknown";
    g_free(role);
    return name;
}

}  // namespace vanto::AtspiFocus
