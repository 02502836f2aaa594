#pragma once

#include "core/model/Secret.h"
#include "core/model/SensitiveKind.h"
#include "core/support/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vanto {

struct ClipItem;

// What is left of a protected item once its value is gone, carried across restarts. Never holds the value, the
// masked label (the text around the value) or the content key.
struct RemovedSecret {
    // The secret's first kind; absent when it had none.
    std::optional<SensitiveKind> kind{};
    Date copiedAt{};
    Date removedAt{};
    SecretRemoval reason = SecretRemoval::expired;
    std::optional<std::string> sourceAppName{};
    std::optional<std::string> sourceBundleID{};

    // The record of a secret item (live or wiped) removed at `removedAt`; none for any other item.
    static std::optional<RemovedSecret> from(const ClipItem& item, Date removedAt);
    // A fresh expired placeholder item standing for this record (new id and content key on every call).
    ClipItem placeholder() const;

    friend bool operator==(const RemovedSecret& a, const RemovedSecret& b);
};

}  // namespace vanto

template <>
struct std::hash<vanto::RemovedSecret> {
    std::size_t operator()(const vanto::RemovedSecret& record) const noexcept;
};
