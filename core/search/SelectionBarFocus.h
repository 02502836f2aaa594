#pragma once

#include "core/search/SelectionBarControl.h"

#include <vector>

// Which selection-bar controls exist and how keyboard focus moves among them.
namespace vanto::SelectionBarFocus {

// The control focused when a multi-selection begins.
inline constexpr SelectionBarControl initial = SelectionBarControl::pasteAll;

// format (with a shared format), clear, inOrder (while pasting is on), pasteAll.
std::vector<SelectionBarControl> controls(bool hasSharedFormat, bool pastingIsOn);
// `by` places on, wrapping around both ways; a control no longer shown gives pasteAll (else the last control).
SelectionBarControl moved(SelectionBarControl current, int by, const std::vector<SelectionBarControl>& controls);

}  // namespace vanto::SelectionBarFocus
