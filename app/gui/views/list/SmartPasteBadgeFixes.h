#pragma once

#include "app/base/popover/PopoverModel.h"
#include "core/model/ClipItem.h"
#include "core/paste/PasteDestination.h"
#include "core/paste/SmartPaste.h"
#include "core/paste/SmartPasteRules.h"
#include "core/support/Uuid.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vanto {

// The changes a selected row's smart-paste badge names. Telling them cleans up the start of the item's text, and a
// row is evaluated at every refresh of the list and built anew at every opening: so they are kept per item, and
// told again only when the item, the destination or the settings that decide them change.
class SmartPasteBadgeFixes {
public:
    static SmartPasteBadgeFixes& shared();

    // What the model previews for the item (none when smart paste would change nothing). Ask only while no paste
    // format is chosen for the item: the model previews none then.
    std::optional<std::vector<SmartPaste::Fix>> of(PopoverModel& model, const ClipItem& item);

private:
    // Well above the rows of the panel's lists; past it the fixes start afresh.
    static constexpr std::size_t limit = 256;

    // What the fixes depend on besides the item's id. An id keeps its content key, so the text's size and whether
    // it has rich text tell an edit of the item without reading the text.
    struct Source {
        ClipKind kind;
        std::size_t textBytes;
        bool hasRichText;
        PasteDestination destination;
        SmartPasteRules rules;
        bool pastesPlainTextByDefault;

        friend bool operator==(const Source&, const Source&) = default;
    };
    struct Entry {
        Source source;
        std::optional<std::vector<SmartPaste::Fix>> fixes;
    };

    std::unordered_map<Uuid, Entry> m_entries;
};

}  // namespace vanto
