#pragma once

#include "core/model/SensitiveKind.h"
#include "core/support/Clock.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace vanto {

// The user's rules for what capture keeps, handed to the classifier beside each snapshot. A policy made with no
// arguments has every default; the settings build the live one.
struct CapturePolicy {
    // A copy marked concealed becomes a protected secret (or nothing, without text).
    bool ignoresConcealedContent = true;
    // How long a protected secret keeps its value; whole seconds count.
    Seconds sensitiveLifetime{90};
    // Copies credited to these identifiers are skipped (exact match).
    std::set<std::string, std::less<>> excludedBundleIDs{};
    // Larger images are skipped as too large; one of exactly this size is kept.
    std::int64_t maximumImageBytes = 25'000'000;
    // Longer plain text (UTF-8 bytes) is skipped as too large; text of exactly this size is kept.
    std::int64_t maximumTextBytes = 10'000'000;
    // The kinds that turn ordinary text into a protected secret.
    std::set<SensitiveKind> sensitiveKinds = SensitiveKinds::protectedByDefault();
    bool ignoresRemoteCopies = false;

    friend bool operator==(const CapturePolicy&, const CapturePolicy&) = default;
};

}  // namespace vanto
