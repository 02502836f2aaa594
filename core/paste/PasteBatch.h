#pragma once

#include "core/model/ClipItem.h"
#include "core/support/Uuid.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vanto::PasteBatch {

// How several chosen items are pasted at once: one joined text, one write of every file, or parts in a row.

// A run of consecutive items pasted as one text.
struct TextPart {
    std::string text;
    friend bool operator==(const TextPart&, const TextPart&) = default;
};
// One item pasted as itself.
struct ItemPart {
    Uuid id;
    friend bool operator==(const ItemPart&, const ItemPart&) = default;
};
using Part = std::variant<TextPart, ItemPart>;

// The texts joined by line feeds, protected items left out and counted.
struct JoinedText {
    std::string text;
    int skippedConcealed = 0;
    friend bool operator==(const JoinedText&, const JoinedText&) = default;
};
// Every item is a file; all go out in one write.
struct Files {
    std::vector<Uuid> ids;
    friend bool operator==(const Files&, const Files&) = default;
};
// Parts pasted one after another.
struct Sequence {
    std::vector<Part> parts;
    friend bool operator==(const Sequence&, const Sequence&) = default;
};
using Plan = std::variant<JoinedText, Files, Sequence>;

// The text the paster would paste for one item alone, or none (media, protected items).
using TextOf = std::function<std::optional<std::string>(const ClipItem&)>;

Plan plan(const std::vector<ClipItem>& items, const TextOf& textOf);
// The texts in order, a line feed between each two.
std::string joinedByLineFeeds(const std::vector<std::string>& texts);
// The replacement text when given; else the plain text of text and code, the link, the colour as copied (else
// its hex); none for media and protected items.
std::optional<std::string> plainText(const ClipItem& item, const std::optional<std::string>& replacement);

}  // namespace vanto::PasteBatch
