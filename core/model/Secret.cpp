/*
 * Compares and hashes secrets over the same four fields, with the label and value taken through
 * CanonicalText, and converts removal reasons to and from their stored names.
 */
#include "core/model/Secret.h"

#include "core/model/CanonicalText.h"
#include "core/model/Hashing.h"

namespace vanto {

bool operator==(const Secret& a, const Secret& b) {
    return CanonicalText::equal(a.maskedLabel, b.maskedLabel) && CanonicalText::equal(a.value, b.value) &&
           a.kinds == b.kinds && a.isMarkedPrivate == b.isMarkedPrivate;
}

namespace SecretRemovals {

std::string_view rawValue(SecretRemoval removal) {
    switch (removal) {
        case SecretRemoval::expired:
            return "expired";
        case SecretRemoval::locked:
            return "locked";
        case SecretRemoval::quit:
            return "quit";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "expired";
}

std::optional<SecretRemoval> fromRawValue(std::string_view raw) {
    // Searching through rawValue keeps each name in one place, but a new reason must join this
    // list or its stored name reads back as none.
    for (SecretRemoval removal : {SecretRemoval::expired, SecretRemoval::locked, SecretRemoval::quit})
        if (rawValue(removal) == raw) return removal;
    return std::nullopt;
}

}  // namespace SecretRemovals
}  // namespace vanto

std::size_t std::hash<vanto::Secret>::operator()(const vanto::Secret& secret) const noexcept {
    std::size_t seed = vanto::CanonicalText::hash(secret.maskedLabel);
    vanto::hashCombine(seed, vanto::CanonicalText::hash(secret.value));
    for (vanto::SensitiveKind kind : secret.kinds) vanto::hashCombine(seed, static_cast<std::size_t>(kind));
    vanto::hashCombine(seed, secret.isMarkedPrivate ? 1 : 0);
    return seed;
}
