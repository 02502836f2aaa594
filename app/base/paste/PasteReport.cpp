#include "app/base/paste/PasteReport.h"

namespace vanto::PasteOutcomes {

std::string_view name(PasteOutcome outcome) {
    switch (outcome) {
        case PasteOutcome::pasted:
            return "pasted";
        case PasteOutcome::copied:
            return "copied";
        case PasteOutcome::needsAccessibility:
            return "needsAccessibility";
        case PasteOutcome::blockedBySecureInput:
            return "blockedBySecureInput";
        case PasteOutcome::focusNotReturned:
            return "focusNotReturned";
        case PasteOutcome::notRead:
            return "notRead";
        case PasteOutcome::notTaken:
            return "notTaken";
        case PasteOutcome::failed:
            return "failed";
    }
    return "failed";
}

bool keyWentOut(PasteOutcome outcome) {
    return outcome == PasteOutcome::pasted || outcome == PasteOutcome::notRead || outcome == PasteOutcome::notTaken;
}

}  // namespace vanto::PasteOutcomes
