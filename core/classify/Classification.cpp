/*
 * Gives each skip reason its fixed name and reads the reason back out of a classification.
 */
#include "core/classify/Classification.h"

namespace vanto {

std::string_view SkipReasons::name(SkipReason reason) {
    switch (reason) {
        case SkipReason::markedThrowaway:
            return "markedThrowaway";
        case SkipReason::excludedApp:
            return "excludedApp";
        case SkipReason::fromOtherDevice:
            return "fromOtherDevice";
        case SkipReason::tooLarge:
            return "tooLarge";
        case SkipReason::empty:
            return "empty";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new reason lacks a name.
    return "empty";
}

std::optional<SkipReason> Classification::skipReason() const {
    if (const auto* reason = std::get_if<SkipReason>(&m_value)) return *reason;
    return std::nullopt;
}

}  // namespace vanto
