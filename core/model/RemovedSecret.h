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

// What is left of a protected item once its value is gone, carried across restarts. Never holds the value or the
// content key.
struct RemovedSecret {
    // The secret's first kind; absent when it had none.
    std::optional<SensitiveKind> kind{};
    // The masked label the list showed as the item's title ("Visa •••• 4242"), so that the title stays across a
    // restart; it shows no more of the value than the list did. Absent in records of earlier versions.
    std::optional<std::string> maskedLabel{};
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
