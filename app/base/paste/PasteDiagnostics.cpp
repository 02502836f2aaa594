#include "app/base/paste/PasteDiagnostics.h"

#include "core/settings/ModifierFlags.h"
#include "platform/KeyInjection.h"

#include <memory>

namespace vanto::PasteDiagnostics {

std::string describe(std::uint64_t modifiers) {
    const std::string names = ModifierFlags::symbolString(modifiers & ModifierFlags::mask);
    return names.empty() ? "none" : names;
}

void waitForModifiersReleased(KeyInjection& keys, Clock& clock, Scheduler& scheduler, Seconds limit,
                              std::function<void()> done) {
    struct Wait {
        KeyInjection& keys;
        Clock& clock;
        Scheduler& scheduler;
        Seconds deadline;
        std::function<void()> done;

        static void look(const std::shared_ptr<Wait>& wait) {
            const bool isHeld = (wait->keys.heldModifiers() & ModifierFlags::mask) != 0;
            if (!isHeld || wait->clock.uptime() >= wait->deadline) return wait->done();
            wait->scheduler.after(modifierPollInterval, [wait] { look(wait); });
        }
    };
    Wait::look(std::make_shared<Wait>(Wait{keys, clock, scheduler, clock.uptime() + limit, std::move(done)}));
}

}  // namespace vanto::PasteDiagnostics
