#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The smart-paste switches the user keeps in the settings ("smartPaste"). All on by default.
struct SmartPasteRules {
    // Smart paste at all; when off nothing is changed.
    bool isOn = true;
    // Terminal clean-ups and shell escaping of pasted file paths.
    bool safeTerminal = true;
    bool removesInvisibles = true;
    // Rejoining hard-wrapped prose in documents, chats and other applications.
    bool rejoinsWrappedLines = true;
    // Restyling rich text to a document's style.
    bool matchesStyle = true;
    bool removesLinkTracking = true;

    static SmartPasteRules defaults() { return {}; }

    // One JSON object with all six keys, e.g. {"isOn":true,"safeTerminal":true,…}.
    std::string json() const;
    // Each key optional (missing reads as true), unknown keys ignored; none when the text is no JSON object or a
    // present key is not a Boolean.
    static std::optional<SmartPasteRules> fromJSON(std::string_view json);

    friend bool operator==(const SmartPasteRules&, const SmartPasteRules&) = default;
};

}  // namespace vanto
