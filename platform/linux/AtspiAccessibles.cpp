/*
 * Finds a process's application and its focused element on the accessibility bus through blocking
 * libatspi calls. The code needs the order isReady(), application(), focused(), since isReady()
 * sets up libatspi for the other two. focused() tries one collection query first and walks the
 * tree when that yields nothing. A Budget fixes one deadline for the whole sequence, and next() is
 * called again along the way because the timeout it sets is libatspi's own global one. A null
 * result can mean that nothing was found or that time ran out.
 */
#include "platform/linux/AtspiAccessibles.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <algorithm>

namespace vanto::Atspi {

namespace {

// Nodes searched for the focus when the application cannot be asked for it at once.
constexpr int searchLimit = 2000;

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
    // Only the state set narrows the match; attributes, roles and interfaces are passed as null.
    std::unique_ptr<AtspiMatchRule, Unref> rule(
        atspi_match_rule_new(states.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_NONE, nullptr,
                             ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE, false));
    GError* error = nullptr;
    GArray* matches = atspi_collection_get_matches(collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL,
                                                   1, true, &error);
    if (error) g_error_free(error);
    if (!matches) return nullptr;
    // The array holds owned references: the first passes to `found`, and any further ones are
    // released by hand, because g_array_free frees only the array's own memory.
    Accessible found(matches->len > 0 ? g_array_index(matches, AtspiAccessible*, 0) : nullptr);
    for (guint i = 1; i < matches->len; ++i) g_object_unref(g_array_index(matches, AtspiAccessible*, i));
    g_array_free(matches, true);
    return found;
}

// Depth first through the tree, until the time is up or the node limit is reached.
Accessible focusedBySearch(AtspiAccessible* node, const Budget& budget, int& nodesLeft) {
    // `nodesLeft` is shared by the whole recursion, so the limit counts nodes across the tree, not
    // per branch: starting from 2000, the 2001st node brings it to -1 and is not asked.
    if (--nodesLeft < 0 || !budget.next()) return nullptr;
    // The caller keeps its own reference to `node`, so the result needs one more.
    if (hasState(node, ATSPI_STATE_FOCUSED)) return Accessible(static_cast<AtspiAccessible*>(g_object_ref(node)));
    if (!budget.next()) return nullptr;
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint i = 0; i < count && budget.next(); ++i) {
        Accessible child(atspi_accessible_get_child_at_index(node, i, nullptr));
        if (!child) continue;
        if (Accessible found = focusedBySearch(child.get(), budget, nodesLeft)) return found;
    }
    return nullptr;
}

}  // namespace

Budget::Budget(std::chrono::milliseconds total, std::chrono::milliseconds perCall)
    : m_end(Clock::now() + total), m_perCall(perCall) {}

std::chrono::milliseconds Budget::left() const {
    // Rounds down and never goes below zero: with 0.6 ms to go this gives 0, and next() refuses
    // although isSpent() is still false.
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now()));
}

bool Budget::next() const {
    // With 250 ms per call, 900 ms left gives a timeout of 250 and 100 ms left gives 100.
    const std::chrono::milliseconds timeout = std::min(left(), m_perCall);
    if (timeout.count() <= 0) return false;
    atspi_set_timeout(static_cast<gint>(timeout.count()), -1);
    return true;
}

bool isReady(const Budget& budget) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || budget.isSpent()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "NameHasOwner");
    call << QStringLiteral("org.a11y.Bus");
    // At least 1 ms, because the rounded remainder can be 0 even though the budget was not spent
    // above.
    const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(std::max<long>(1, budget.left().count())));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().front().toBool())
        return false;
    // Reached only once the bus name has an owner, so a bus that comes up later is still picked
    // up. The outcome of this first attempt is then kept for the life of the process.
    static const bool isInitialised = atspi_init() >= 0;
    return isInitialised;
}

Accessible application(std::int64_t pid, const Budget& budget) {
    if (!budget.next()) return nullptr;
    Accessible desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < count && budget.next(); ++i) {
        Accessible child(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        // Two calls per child, so the time is checked again between them. The first application
        // with a matching process id wins.
        if (child && budget.next() && atspi_accessible_get_process_id(child.get(), nullptr) == pid) return child;
    }
    return nullptr;
}

Accessible focused(AtspiAccessible* application, const Budget& budget) {
    if (!budget.next()) return nullptr;
    if (Accessible found = focusedByCollection(application)) return found;
    int nodesLeft = searchLimit;
    return focusedBySearch(application, budget, nodesLeft);
}

}  // namespace vanto::Atspi
