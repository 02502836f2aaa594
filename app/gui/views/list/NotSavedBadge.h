#pragma once

#include "app/gui/views/parts/ShortcutBadge.h"

#include <QString>

namespace vanto {

// Says that a copy was too large to keep; its bubble says why and what still works.
struct NotSavedBadge {
    bool isImage = false;

    ShortcutBadge badge() const;
    static QString accessibilityLabel();
    QString accessibilityValue() const;

    friend bool operator==(const NotSavedBadge&, const NotSavedBadge&) = default;
};

}  // namespace vanto
