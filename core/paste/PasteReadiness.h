#pragma once

#include <optional>
#include <string_view>

namespace vanto {

// Whether the paste key may be sent once the clipboard holds the item, decided from the state of the desktop.
enum class PasteReadiness { send, copyOnly, needsAccessibility, secureInput, focusNotReturned };

namespace PasteReadinesses {

// What the paster found out just before the keystroke.
struct Conditions {
    // The paste mode pastes into applications rather than only copying.
    bool pastesIntoApps = true;
    // Synthetic keys reach other applications.
    bool hasAccessibility = true;
    // Another client holds the keyboard.
    bool secureInputOn = false;
    // The destination is in front with the keyboard (or the keyboard's owner is unknown); none without a destination.
    std::optional<bool> destinationFrontmost{};
    // This application itself is still in front.
    bool vantoActive = false;

    friend bool operator==(const Conditions&, const Conditions&) = default;
};

// The first rule that holds, in this order: copy-only, no permission, secure input, focus not back; else send.
PasteReadiness decide(const Conditions& conditions);
// The case name, for the "Paste check" log line.
std::string_view name(PasteReadiness readiness);

}  // namespace PasteReadinesses
}  // namespace vanto
