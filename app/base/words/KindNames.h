#pragma once

#include "core/model/ClipItem.h"
#include "core/model/ClipKind.h"

#include <QString>

namespace vanto::KindNames {

// The symbol of a kind (the status menu's recent items and the row icons).
QString symbolName(ClipKind kind);
// The kind word of the search filters and tints: "text", "code", "links", "colors", "files", "secrets".
QString filterName(ClipKind kind);
// The localised kind word: "Text", "Code", "Link", "Color", "Image", "Concealed".
QString accessibilityName(ClipKind kind);
// What a screen reader calls the item: for media by its art or file count, else the kind's name.
QString spokenKind(const ClipItem& item);

}  // namespace vanto::KindNames
