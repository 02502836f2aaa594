/*
 * Sorts the application that receives a paste into a kind by looking up its lower-cased identifier
 * in four fixed sets. The checks run from terminal through code editor and chat to document, and
 * the first match decides. The terminal set also takes in the two sets of PasteKeys, so a terminal
 * added there is recognised here too.
 */
#include "core/paste/PasteDestination.h"

#include "core/paste/PasteKey.h"
#include "core/text/Text.h"

namespace vanto::PasteDestinations {

// Entries of this and the other sets must be in lower case: `from` lowers the identifier before
// the lookup, so an entry with a capital would never match.
const std::unordered_set<std::string>& terminals() {
    static const std::unordered_set<std::string> ids = {
        // macOS
        "com.apple.terminal",   "com.googlecode.iterm2",  "dev.warp.warp-stable",
        "org.alacritty",        "co.zeit.hyper",          "com.mitchellh.ghostty",
        "net.kovidgoyal.kitty", "com.github.wez.wezterm", "com.raphaelamorim.rio"};
    // Linux: the terminals whose paste key is known.
    static const std::unordered_set<std::string> all = [] {
        // Runs once, at the first call, on a copy of the macOS identifiers. An identifier present
        // in several sets is kept once.
        std::unordered_set<std::string> joined = ids;
        joined.insert(PasteKeys::ctrlShiftVTerminals().begin(), PasteKeys::ctrlShiftVTerminals().end());
        joined.insert(PasteKeys::shiftInsertTerminals().begin(), PasteKeys::shiftInsertTerminals().end());
        return joined;
    }();
    return all;
}

// Lookups compare whole identifiers, so "code" does not cover "code-insiders" and each variant
// needs its own entry. The JetBrains editors are missing here because `from` knows them by prefix.
const std::unordered_set<std::string>& codeEditors() {
    static const std::unordered_set<std::string> ids = {
        // macOS
        "com.apple.dt.xcode", "com.microsoft.vscode", "com.microsoft.vscodeinsiders", "com.todesktop.230313mzl4w4u92",
        "dev.zed.zed", "com.panic.nova", "com.sublimetext.4", "com.sublimetext.3", "com.barebones.bbedit",
        "com.vscodium", "com.exafunction.windsurf",
        // Linux
        "code", "code-insiders", "code-oss", "codium", "com.visualstudio.code", "org.kde.kate", "org.kde.kwrite",
        "org.gnome.texteditor", "org.gnome.builder", "sublime_text", "geany", "org.geany.geany"};
    return ids;
}

const std::unordered_set<std::string>& chats() {
    static const std::unordered_set<std::string> ids = {
        // macOS
        "com.tinyspeck.slackmacgap", "com.apple.mobilesms", "com.anthropic.claudefordesktop", "com.openai.chat",
        "com.hnc.discord", "com.microsoft.teams2", "com.microsoft.teams", "net.whatsapp.whatsapp", "desktop.whatsapp",
        "ru.keepcoder.telegram", "org.telegram.desktop", "org.whispersystems.signal-desktop",
        // Linux ("org.telegram.desktop" is shared)
        "slack", "com.slack.slack", "discord", "com.discordapp.discord", "signal-desktop", "org.signal.signal"};
    return ids;
}

// Mail and notes applications count as documents, along with word processors, spreadsheets and
// slides.
const std::unordered_set<std::string>& documents() {
    static const std::unordered_set<std::string> ids = {
        // macOS
        "com.apple.iwork.pages", "com.apple.iwork.keynote", "com.apple.iwork.numbers", "com.microsoft.word",
        "com.microsoft.powerpoint", "com.microsoft.outlook", "com.apple.notes", "com.apple.mail", "com.apple.textedit",
        "com.apple.freeform",
        // Linux
        "libreoffice-writer", "libreoffice-calc", "libreoffice-impress", "abiword", "org.gnome.gedit",
        "org.mozilla.thunderbird", "thunderbird", "org.gnome.evolution"};
    return ids;
}

PasteDestination from(const std::optional<std::string>& applicationID, bool isTerminalEmulator) {
    // Tested before the identifier, so a terminal emulator without one is still a terminal.
    // PasteKeys::of may then know no key for it.
    if (isTerminalEmulator) return PasteDestination::terminal;
    if (!applicationID) return PasteDestination::other;
    const std::string id = Text::lowercased(*applicationID);
    if (terminals().contains(id)) return PasteDestination::terminal;
    // The two prefixes cover a whole range of identifiers, such as "com.jetbrains.intellij" and
    // "jetbrains-idea", without an entry for each.
    if (codeEditors().contains(id) || Text::startsWith(id, "com.jetbrains.") || Text::startsWith(id, "jetbrains-"))
        return PasteDestination::codeEditor;
    if (chats().contains(id)) return PasteDestination::chat;
    if (documents().contains(id)) return PasteDestination::document;
    return PasteDestination::other;
}

}  // namespace vanto::PasteDestinations
