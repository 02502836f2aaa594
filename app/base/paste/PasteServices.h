#pragma once

#include <cstdint>

namespace vanto {

class AccessibilityPermission;
class Clock;
class KeyInjection;
class KeyboardLayout;
class Pasteboard;
class Scheduler;
class TemporaryFiles;
class Workspace;

// The outside services a paste uses; all must outlive whoever holds them.
struct PasteServices {
    Pasteboard& pasteboard;
    Workspace& workspace;
    KeyInjection& keys;
    KeyboardLayout& keyboardLayout;
    AccessibilityPermission& accessibility;
    TemporaryFiles& temporaryFiles;
    Clock& clock;
    Scheduler& scheduler;
    // This application's process.
    std::int64_t ownProcess = 0;
    // The primary selection, for the terminals that paste from it; none leaves it alone.
    Pasteboard* primarySelection = nullptr;
};

}  // namespace vanto
