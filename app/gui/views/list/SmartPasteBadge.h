#pragma once

#include "app/gui/views/parts/ShortcutBadge.h"
#include "core/paste/SmartPaste.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Says that smart paste will change the item for the destination application; its bubble says how.
struct SmartPasteBadge {
    std::vector<SmartPaste::Fix> fixes;
    std::optional<std::string> appName;

    ShortcutBadge badge() const;
    static QString accessibilityLabel();
    // "Smart Paste for Terminal: removes prompts and trims the end. Change this in Settings › Smart Paste."
    QString explanation() const;

    friend bool operator==(const SmartPasteBadge&, const SmartPasteBadge&) = default;
};

}  // namespace vanto
