/*
 * Decides which keystroke pastes into an application and spells it for the user. `of` takes the
 * kind that PasteDestinations::from found: anything but a terminal gets Ctrl+V, and a terminal is
 * looked up in the two sets. Those sets also feed PasteDestinations::terminals(), so one entry
 * here both marks an application as a terminal and gives it its key.
 */
#include "core/paste/PasteKey.h"

#include "core/text/Text.h"

namespace vanto::PasteKeys {

// Whole identifiers in lower case are compared, so "st" does not cover "st-256color" and both are
// listed. An identifier should stand in only one of the two sets; if it stood in both,
// Ctrl+Shift+V would win, being tested first.
const std::unordered_set<std::string>& ctrlShiftVTerminals() {
    static const std::unordered_set<std::string> ids = {"org.gnome.terminal",
                                                        "gnome-terminal-server",
                                                        "org.gnome.console",
                                                        "kgx",
                                                        "org.gnome.ptyxis",
                                                        "org.kde.konsole",
                                                        "konsole",
                                                        "org.kde.yakuake",
                                                        "kitty",
                                                        "alacritty",
                                                        "org.wezfurlong.wezterm",
                                                        "wezterm",
                                                        "foot",
                                                        "footclient",
                                                        "org.codeberg.dnkl.foot",
                                                        "com.gexperts.tilix",
                                                        "tilix",
                                                        "xfce4-terminal",
                                                        "mate-terminal",
                                                        "lxterminal",
                                                        "qterminal",
                                                        "terminator",
                                                        "io.elementary.terminal",
                                                        "sakura",
                                                        "tilda",
                                                        "guake",
                                                        "terminology",
                                                        "roxterm",
                                                        "st",
                                                        "st-256color",
                                                        "cool-retro-term",
                                                        "deepin-terminal"};
    return ids;
}

// Like the set above, it is built at the first call, so PasteDestinations::terminals() can copy
// from it whenever that set is itself first needed.
const std::unordered_set<std::string>& shiftInsertTerminals() {
    // Debian names xterm's desktop entries "debian-xterm" and "debian-uxterm".
    static const std::unordered_set<std::string> ids = {"xterm", "uxterm", "debian-xterm", "debian-uxterm",
                                                        "urxvt", "urxvtc", "rxvt-unicode", "rxvt"};
    return ids;
}

std::optional<PasteKey> of(PasteDestination destination, const std::optional<std::string>& applicationID) {
    // Outside terminals the identifier plays no part and may be missing.
    if (destination != PasteDestination::terminal) return ctrlV;
    // A missing identifier becomes an empty string, which is in neither set, so such a terminal
    // ends with no key.
    const std::string id = applicationID ? Text::lowercased(*applicationID) : std::string();
    if (ctrlShiftVTerminals().contains(id)) return ctrlShiftV;
    if (shiftInsertTerminals().contains(id)) return shiftInsert;
    // Also the result for terminals known only by their desktop entry and for the macOS ones, such
    // as "com.apple.terminal", which are in neither set. Callers must be ready for a missing key.
    return std::nullopt;
}

// The modifiers come in a fixed order, Ctrl before Shift. For `shiftInsert`, ctrl is false and
// shift true, which gives "Shift+Insert". The primary selection is not mentioned, so keys that
// differ only in that share a name.
std::string name(const PasteKey& key) {
    std::string text;
    if (key.ctrl) text += "Ctrl+";
    if (key.shift) text += "Shift+";
    text += key.key == PasteKey::Key::v ? "V" : "Insert";
    return text;
}

}  // namespace vanto::PasteKeys
