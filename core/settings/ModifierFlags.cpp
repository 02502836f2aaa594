#include "core/settings/ModifierFlags.h"

#include "core/settings/KeyNames.h"

namespace vanto::ModifierFlags {

std::string symbolString(std::uint64_t flags) {
    return KeyNames::joined(KeyNames::modifierNames(flags));
}

}  // namespace vanto::ModifierFlags
