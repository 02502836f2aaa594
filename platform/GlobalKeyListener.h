#pragma once

#include <cstdint>
#include <functional>

namespace vanto {

// Key presses anywhere on the display, whichever window has the keyboard: how Paste in Order hears the paste key.
// While listening it also takes Escape without modifiers away from every other window, where the desktop lets it.
// Main thread only.
class GlobalKeyListener {
public:
    // One key going down.
    struct Press {
        // The stored (Mac virtual) key code.
        std::uint32_t keyCode = 0;
        // The modifiers held as the key went down (ModifierFlags bits: Ctrl = command, Alt = option, Super =
        // control, Shift).
        std::uint64_t modifiers = 0;
        // Sent through the virtual keyboard that synthetic keys come from (ours and other programs' alike).
        bool fromVirtualKeyboard = false;

        friend bool operator==(const Press&, const Press&) = default;
    };

    virtual ~GlobalKeyListener() = default;

    // Calls `pressed` for every key press until stop(), replacing an earlier listening. False when key presses
    // cannot be seen on this desktop (no display, a Wayland session).
    virtual bool start(std::function<void(const Press&)> pressed) = 0;
    virtual void stop() = 0;
    virtual bool isListening() const = 0;
    // Escape without modifiers reaches no other window while listening (another client may hold it already).
    virtual bool swallowsEscape() const = 0;
};

}  // namespace vanto
