#pragma once

namespace vanto {

// The keyboard-focusable controls of the selection bar, in their order on the bar from left to right.
enum class SelectionBarControl {
    // The paste format shared by all picked items (only when they share one).
    format,
    clear,
    // Paste in Order (only while pasting into applications is on).
    inOrder,
    pasteAll,
};

}  // namespace vanto
