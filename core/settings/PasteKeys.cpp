#include "core/settings/PasteKeys.h"

#include <set>

namespace vanto::PasteKeys {

PasteKeyMap fromStored(const std::vector<std::pair<std::string, std::string>>& entries) {
    PasteKeyMap keys = PasteActions::defaultKeys();
    for (const auto& [actionName, chordName] : entries) {
        const auto action = PasteActions::fromRawValue(actionName);
        const auto chord = ReturnShortcuts::fromRawValue(chordName);
        if (action && chord) keys[*action] = *chord;
    }
    std::set<ReturnShortcut> chords;
    for (const auto& [action, chord] : keys) chords.insert(chord);
    return chords.size() == keys.size() ? keys : PasteActions::defaultKeys();
}

std::vector<std::pair<std::string, std::string>> storedForm(const PasteKeyMap& keys) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [action, chord] : keys)
        entries.emplace_back(PasteActions::rawValue(action), ReturnShortcuts::rawValue(chord));
    return entries;
}

ReturnShortcut shortcut(const PasteKeyMap& keys, PasteAction action) {
    const auto found = keys.find(action);
    return found != keys.end() ? found->second : PasteActions::defaultKeys().at(action);
}

PasteKeyMap binding(PasteKeyMap keys, ReturnShortcut chord, PasteAction action) {
    const ReturnShortcut former = shortcut(keys, action);
    for (auto& [other, otherChord] : keys) {
        if (other != action && otherChord == chord) {
            otherChord = former;
            break;
        }
    }
    keys[action] = chord;
    return keys;
}

std::optional<PasteAction> action(const PasteKeyMap& keys, ReturnShortcut chord) {
    for (const auto& [action, bound] : keys)
        if (bound == chord) return action;
    return std::nullopt;
}

}  // namespace vanto::PasteKeys
