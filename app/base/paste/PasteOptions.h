#pragma once

#include "core/paste/PasteDestination.h"
#include "core/paste/PasteKey.h"
#include "core/paste/TextFormat.h"
#include "core/support/Uuid.h"
#include "platform/Workspace.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <unordered_map>

namespace vanto {

// The choices of one paste request.
struct PasteOptions {
    TextFormat format = TextFormat::original;
    // Replacement texts for single items (alternative paste formats); an entry replaces the item's text entirely.
    std::unordered_map<Uuid, std::string> textOverrides{};
    // The kind of the receiving application; steers smart paste.
    PasteDestination destination = PasteDestination::other;
    // The key that pastes there; none (a terminal whose key is not known) copies only.
    std::optional<PasteKey> pasteKey = PasteKeys::ctrlV;
    // The process that is to receive the paste, as its window names it: what brings that window back to the front;
    // none when unknown.
    std::optional<qint64> targetProcessID{};
    // The X client that made that window: the one reader the paste is for; none when unknown (then anyone's read
    // counts, and a protected item lent to the primary selection is handed to nobody).
    std::optional<ClientId> targetClient{};
    // The request came through the plain-text key, which inverts the plain-text default.
    bool viaPlainTextKey = false;
};

}  // namespace vanto
