#include "core/paste/PasteReadiness.h"

namespace vanto::PasteReadinesses {

PasteReadiness decide(const Conditions& conditions) {
    if (!conditions.pastesIntoApps) return PasteReadiness::copyOnly;
    if (!conditions.hasAccessibility) return PasteReadiness::needsAccessibility;
    if (conditions.secureInputOn) return PasteReadiness::secureInput;
    if (conditions.destinationFrontmost == false || conditions.vantoActive) return PasteReadiness::focusNotReturned;
    return PasteReadiness::send;
}

std::string_view name(PasteReadiness readiness) {
    switch (readiness) {
        case PasteReadiness::send: return "send";
        case PasteReadiness::copyOnly: return "copyOnly";
        case PasteReadiness::needsAccessibility: return "needsAccessibility";
        case PasteReadiness::secureInput: return "secureInput";
        case PasteReadiness::focusNotReturned: return "focusNotReturned";
    }
    return "send";
}

}  // namespace vanto::PasteReadinesses
