#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vanto {

// The kind of application that receives a paste; smart paste chooses its clean-ups by it.
enum class PasteDestination { terminal, codeEditor, chat, document, other };

namespace PasteDestinations {

// Lower-case application identifiers: the macOS bundle identifiers and the Linux desktop-file ids (or window
// classes) of the same kinds of application. The Linux terminals are those whose paste key is known.
const std::unordered_set<std::string>& terminals();
const std::unordered_set<std::string>& codeEditors();
const std::unordered_set<std::string>& chats();
const std::unordered_set<std::string>& documents();

// The kind of the application with this identifier (compared in lower case); `other` when there is none. An
// application whose desktop entry says it is a terminal emulator is a terminal, whatever its identifier.
PasteDestination from(const std::optional<std::string>& applicationID, bool isTerminalEmulator = false);

}  // namespace PasteDestinations
}  // namespace vanto
