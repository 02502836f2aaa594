#pragma once

#include "core/model/Bytes.h"
#include "platform/Pasteboard.h"

#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// One item the paster puts on the clipboard: its representations under type identifiers ("public.utf8-plain-text",
// "public.file-url", an image's own type, the marker types), in the order they were added.
struct PasteboardItem {
    struct Entry {
        std::string type;
        Bytes data;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    std::vector<Entry> entries;

    // Adds the representation, or replaces the one of that type where it stands.
    void set(std::string_view type, Bytes data);
    void setString(std::string_view type, std::string_view text);

    friend bool operator==(const PasteboardItem&, const PasteboardItem&) = default;
};

namespace PasteboardTargets {

// The X11 targets of the items. X11 holds one item, so the first item's representation of each type stands for
// all, except files, which gather into one list: text → "text/plain;charset=utf-8", RTF → "text/rtf", HTML →
// "text/html", a URL → "text/x-moz-url" (UTF-16), file URLs → "text/uri-list" and "x-special/gnome-copied-files",
// an image → its MIME type; markers keep their names. Types without a MIME type are left out.
std::vector<Pasteboard::Representation> representations(const std::vector<PasteboardItem>& items);
// Whether the items hold a protected item: one carries the concealed marker.
bool holdProtectedItem(const std::vector<PasteboardItem>& items);

}  // namespace PasteboardTargets
}  // namespace vanto
