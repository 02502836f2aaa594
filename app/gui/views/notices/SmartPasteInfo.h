#pragma once

#include "app/gui/views/notices/InfoBubbleView.h"
#include "core/paste/SmartPaste.h"

#include <optional>
#include <string>
#include <vector>

namespace vanto {

// Why a row carries the Smart Paste badge: what smart paste changes in this item for the destination.
class SmartPasteInfo : public InfoBubbleView {
    Q_OBJECT

public:
    // "For Terminal: won’t run on paste and removes copied prompts." or, without a destination, "This paste: …".
    static QString thisPaste(const std::vector<SmartPaste::Fix>& fixes, const std::optional<std::string>& appName);

    SmartPasteInfo(const std::vector<SmartPaste::Fix>& fixes, const std::optional<std::string>& appName,
                   QWidget* parent = nullptr);
};

}  // namespace vanto
