#pragma once

#include "app/gui/views/parts/ShortcutBadge.h"
#include "core/model/Secret.h"
#include "core/support/Date.h"

#include <QString>

#include <optional>

namespace vanto {

// Says that an item is protected: masked, in memory only. It shows no time; the removal time is in its value,
// its bubble and the row's help tag.
struct ProtectedBadge {
    Secret secret;
    std::optional<Date> expiresAt;

    ShortcutBadge badge() const;
    static QString accessibilityLabel();
    QString accessibilityValue() const;

    friend bool operator==(const ProtectedBadge&, const ProtectedBadge&) = default;
};

}  // namespace vanto
