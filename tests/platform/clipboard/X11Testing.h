#pragma once

#include "platform/Pasteboard.h"

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

namespace vanto::testing {

// The Qt application of the test binary, on the xcb platform of the test display.
void ensureX11Application();

Bytes bytesOf(std::string_view text);
Bytes fixture(const char* name);

// Another client copies with xclip, which offers one target; returns once xclip owns the selection.
bool xclipCopy(const std::string& target, const Bytes& data, const char* selection = "clipboard");
// Another client (a Qt program) owns the selection with several targets until it loses it or the process is
// killed; null when it could not take the selection.
std::unique_ptr<QProcess> ownSelection(const std::vector<Pasteboard::Representation>& content, bool primary = false);
// Reads a target of the clipboard as another client would (xclip), while this process serves it.
std::string xclipRead(const std::string& target);

// Waits (for real, without timers) until the condition holds, handling events meanwhile.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000);

}  // namespace vanto::testing
