#pragma once

#include "core/support/Clock.h"

#include <cstdint>
#include <optional>

namespace vanto {

// Synthetic key presses into whichever window has the keyboard, and the keyboard state they depend on. Main thread
// only.
class KeyInjection {
public:
    // One keystroke this application sent.
    struct Injection {
        // The stored (Mac virtual) key code and modifier flags (ModifierFlags bits).
        std::uint32_t keyCode = 0;
        std::uint64_t modifiers = 0;
        // Monotonic time of the sending (Clock::uptime).
        Seconds sentAt{};

        friend bool operator==(const Injection&, const Injection&) = default;
    };

    virtual ~KeyInjection() = default;

    // The modifiers held down now, as ModifierFlags bits (Ctrl = command, Alt = option, Super = control, Shift);
    // lock keys never count.
    virtual std::uint64_t heldModifiers() = 0;
    // Another client holds the keyboard (a password prompt, a screen locker): no key of ours would arrive. Who
    // holds it cannot be known.
    virtual bool isSecureInputEnabled() = 0;
    // Presses the modifiers, presses and releases the key, releases the modifiers. False when nothing could be sent.
    // A key that is held already changes what the target sees: wait for released modifiers first.
    virtual bool postKeystroke(std::uint32_t keyCode, std::uint64_t modifiers) = 0;
    // The oldest keystroke sent and not taken yet with this key code, sent no earlier than `since`; taking it lets a
    // key listener tell our own keys from the user's. Older ones are dropped.
    virtual std::optional<Injection> takeInjection(std::uint32_t keyCode, Seconds since) = 0;
};

}  // namespace vanto
