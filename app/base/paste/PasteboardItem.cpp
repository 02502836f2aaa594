#include "app/base/paste/PasteboardItem.h"

#include "core/classify/PasteboardMarker.h"
#include "core/classify/TypeIdentifiers.h"

#include <QString>

#include <algorithm>
#include <array>

namespace vanto {

namespace {

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

constexpr std::array<std::string_view, 3> markers = {PasteboardMarker::source, PasteboardMarker::transient,
                                                     PasteboardMarker::concealed};

}  // namespace

void PasteboardItem::set(std::string_view type, Bytes data) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type; });
    if (found != entries.end()) {
        found->data = std::move(data);
    } else {
        entries.push_back({std::string(type), std::move(data)});
    }
}

void PasteboardItem::setString(std::string_view type, std::string_view text) {
    set(type, bytesOf(text));
}

namespace PasteboardTargets {

std::vector<Pasteboard::Representation> representations(const std::vector<PasteboardItem>& items) {
    std::vector<Pasteboard::Representation> targets;
    const auto add = [&](std::string_view target, Bytes data) {
        const bool isPresent = std::any_of(targets.begin(), targets.end(),
                                           [&](const Pasteboard::Representation& r) { return r.type == target; });
        if (!isPresent) targets.push_back({std::string(target), std::move(data)});
    };
    std::vector<std::string> files;
    for (const PasteboardItem& item : items) {
        for (const PasteboardItem::Entry& entry : item.entries) {
            const std::string_view type = entry.type;
            if (type == TypeIdentifiers::fileURL) {
                if (files.empty()) add("text/uri-list", {});
                files.emplace_back(entry.data.begin(), entry.data.end());
            } else if (type == TypeIdentifiers::utf8PlainText) {
                add("text/plain;charset=utf-8", entry.data);
            } else if (type == TypeIdentifiers::rtf) {
                add("text/rtf", entry.data);
            } else if (type == TypeIdentifiers::html) {
                add("text/html", entry.data);
            } else if (type == TypeIdentifiers::url) {
                const QString url =
                    QString::fromUtf8(reinterpret_cast<const char*>(entry.data.data()), qsizetype(entry.data.size()));
                const auto* units = reinterpret_cast<const std::uint8_t*>(url.utf16());
                add("text/x-moz-url", Bytes(units, units + url.size() * 2));
            } else if (std::find(markers.begin(), markers.end(), type) != markers.end()) {
                add(type, entry.data);
            } else if (const auto mime = TypeIdentifiers::preferredMIMEType(type)) {
                add(*mime, entry.data);
            }
        }
    }
    if (!files.empty()) {
        std::string list;
        std::string copied = "copy";
        for (const std::string& file : files) {
            list += file + "\r\n";
            copied += "\n" + file;
        }
        const auto uriList = std::find_if(targets.begin(), targets.end(), [](const Pasteboard::Representation& r) {
            return r.type == "text/uri-list";
        });
        uriList->data = bytesOf(list);
        targets.insert(uriList + 1, Pasteboard::Representation{"x-special/gnome-copied-files", bytesOf(copied)});
    }
    return targets;
}

bool holdProtectedItem(const std::vector<PasteboardItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const PasteboardItem& item) {
        return std::any_of(item.entries.begin(), item.entries.end(), [](const PasteboardItem::Entry& entry) {
            return entry.type == PasteboardMarker::concealed;
        });
    });
}

}  // namespace PasteboardTargets
}  // namespace vanto
