#pragma once

#include "core/model/SensitiveKind.h"
#include "core/paste/SmartPaste.h"
#include "core/support/Date.h"

#include <QRectF>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vanto {

// The small explanation a row's badge asks the panel to show beside it.
struct InfoBubble {
    // What smart paste changes for the destination application.
    struct SmartPasteFixes {
        std::vector<SmartPaste::Fix> fixes;
        std::optional<std::string> appName;

        friend bool operator==(const SmartPasteFixes&, const SmartPasteFixes&) = default;
    };
    // Why an item is protected and when it goes.
    struct Protection {
        std::vector<SensitiveKind> kinds;
        bool isMarkedPrivate = false;
        std::optional<Date> expiresAt;

        friend bool operator==(const Protection&, const Protection&) = default;
    };
    // A copy too large to keep.
    struct NotSavedCopy {
        bool isImage = false;

        friend bool operator==(const NotSavedCopy&, const NotSavedCopy&) = default;
    };
    using Content = std::variant<SmartPasteFixes, Protection, NotSavedCopy>;

    // The badge's rectangle in Qt's global coordinates; the bubble is placed against it.
    QRectF frame;
    Content content;

    // Frames compare exactly (QRectF's own == allows a small difference), so a moved badge moves its bubble.
    friend bool operator==(const InfoBubble& a, const InfoBubble& b) {
        return a.frame.x() == b.frame.x() && a.frame.y() == b.frame.y() && a.frame.width() == b.frame.width() &&
               a.frame.height() == b.frame.height() && a.content == b.content;
    }
};

}  // namespace vanto
