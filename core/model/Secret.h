#pragma once

#include "core/model/SensitiveKind.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// A protected item's content. The value lives in memory only and is emptied when wiped.
struct Secret {
    // What is shown in place of the value.
    std::string maskedLabel{};
    std::string value{};
    std::vector<SensitiveKind> kinds{};
    // The source application marked the copy as concealed.
    bool isMarkedPrivate = false;

    friend bool operator==(const Secret& a, const Secret& b);
};

// Why a protected item's value was wiped; stored as the raw value.
enum class SecretRemoval { expired, locked, quit };

namespace SecretRemovals {
std::string_view rawValue(SecretRemoval removal);
// Exactly "expired", "locked" and "quit"; anything else gives none.
std::optional<SecretRemoval> fromRawValue(std::string_view raw);
}  // namespace SecretRemovals

}  // namespace vanto

template <>
struct std::hash<vanto::Secret> {
    std::size_t operator()(const vanto::Secret& secret) const noexcept;
};
