#pragma once

#include "app/gui/views/parts/ShortcutBadge.h"

#include <QString>

namespace vanto {

// The paste format an item will be pasted in, between the arrows that step through its formats: "← HEX →", or
// "↑ HEX ↓" where up and down step (the selection bar's format control).
struct FormatBadge {
    QString label;
    bool isSelected = false;
    bool vertical = false;

    QString text() const;
    ShortcutBadge badge() const { return {text(), isSelected, std::nullopt}; }

    // The same tooltip in both orientations.
    static QString help();
    // Assistive technology reads one element: "Paste format", the label as its value, and a hint.
    static QString accessibilityLabel();
    static QString accessibilityHint();

    friend bool operator==(const FormatBadge&, const FormatBadge&) = default;
};

}  // namespace vanto
