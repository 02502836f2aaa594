/*
 * Names the role of a process's focused element by running the Atspi lookup steps in order under
 * one budget.
 */
#include "platform/linux/AtspiAccessibles.h"

#include "platform/linux/AtspiFocus.h"

namespace vanto::AtspiFocus {

std::string focusedRole(std::int64_t pid, std::chrono::milliseconds limit) {
    const Atspi::Budget budget(limit, limit);
    if (!Atspi::isReady(budget)) return "unknown";
    const Atspi::Accessible application = Atspi::application(pid, budget);
    if (!application) return "unknown";
    const Atspi::Accessible focused = Atspi::focused(application.get(), budget);
    // After the deadline, null may only mean that the search was cut short, so "none" needs time
    // left.
    if (!focused) return budget.isSpent() ? "unknown" : "none";
    gchar* role = atspi_accessible_get_role_name(focused.get(), nullptr);
    const std::string name = role ? role : "unknown";
    g_free(role);
    return name;
}

}  // namespace vanto::AtspiFocus
