#pragma once

#include "core/model/ClipContent.h"
#include "core/model/ClipKind.h"
#include "core/model/LinkFormatter.h"
#include "core/model/MediaInfo.h"
#include "core/model/NotSaved.h"
#include "core/model/RemovedSecret.h"
#include "core/model/RichText.h"
#include "core/model/Secret.h"
#include "core/model/TextLines.h"
#include "core/support/Date.h"
#include "core/support/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// One entry of the clipboard history. Fields in declaration order; equality, hashing and the JSON follow it.
// Initialise with designated initialisers; `expiredAt`, `removal`, `notSaved` and `pastedFormatID` are set by
// assignment afterwards.
struct ClipItem {
    Uuid id = Uuid::random();
    ClipContent content = ClipContent::text({});
    // Identifies the content: an older item with the same key gives way to a new one.
    std::string contentKey{};
    Date copiedAt{};
    std::optional<std::string> sourceAppName{};
    std::optional<std::string> sourceBundleID{};
    bool isPinned = false;
    // Order among pinned items; 0 when not pinned.
    std::int64_t pinOrder = 0;
    // Replaces the derived title when non-empty.
    std::optional<std::string> customTitle{};
    // Text recognised in an image item.
    std::optional<std::string> liveText{};
    // When a protected item's value is due to be wiped.
    std::optional<Date> expiresAt{};
    // When the value was wiped; its presence makes the item expired.
    std::optional<Date> expiredAt{};
    std::optional<SecretRemoval> removal{};
    // Present only on a placeholder for a copy that was not kept.
    std::optional<NotSaved> notSaved{};
    // The paste format last used for this item.
    std::optional<std::string> pastedFormatID{};

    // Titles and expanded texts read at most this many characters of a text or code item.
    static constexpr std::size_t titleSourceLimit = 2000;

    ClipKind kind() const { return content.kind(); }
    // Worked out on every read.
    std::string title() const;
    // What the title and the expanded text of a text or code item read of its text: its start, at most
    // titleSourceLimit characters and 16 KB. Empty for other kinds.
    std::string_view titleSource() const;
    // The longer text of an expanded row.
    std::string expandedText() const;
    bool isExpired() const { return expiredAt.has_value(); }
    bool isPlaceholder() const { return expiredAt.has_value() || notSaved.has_value(); }
    bool isFileGroup() const;
    bool isPinnable() const;
    bool isVisualMedia() const;
    // Neither a secret nor a not-saved placeholder.
    bool isSearchable() const;
    // The store writes only these; the same test as isSearchable.
    bool isPersistable() const { return isSearchable(); }

    // Empties a secret's value once and records when and why; does nothing to other or already expired items.
    void wipeSecret(Date at, SecretRemoval reason);

    // A placeholder with empty text content for a copy that was too large to keep; never saved or searched.
    static ClipItem notSavedPlaceholder(bool isImage, std::int64_t byteCount, std::optional<std::string> sourceAppName,
                                        std::optional<std::string> sourceBundleID, Date at);

    friend bool operator==(const ClipItem& a, const ClipItem& b);
};

}  // namespace vanto

template <>
struct std::hash<vanto::ClipItem> {
    std::size_t operator()(const vanto::ClipItem& item) const noexcept;
};
