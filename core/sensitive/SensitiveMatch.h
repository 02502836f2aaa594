#pragma once

#include "core/model/SensitiveKind.h"
#include "core/sensitive/ByteRange.h"

#include <string>

namespace vanto {

// One finding of the sensitive-data detector: what was found, where, and what is shown in its place.
struct SensitiveMatch {
    SensitiveKind kind = SensitiveKind::card;
    ByteRange range;
    std::string masked;

    friend bool operator==(const SensitiveMatch&, const SensitiveMatch&) = default;
};

}  // namespace vanto
