#pragma once

#include "core/support/Date.h"

#include <cstdint>
#include <string>

namespace vanto {

// The one status banner the panel shows above its list: why it may not behave as the user expects.
struct Banner {
    enum class Kind {
        // Capture of new copies is paused until `until`.
        paused,
        // Another clipboard manager, `name`, is running.
        otherManager,
        // The user just quit the other manager, `name`, from the banner.
        otherManagerQuit,
        // Pasting into applications is chosen but cannot work.
        pastingOff,
        // The system denies reading the clipboard.
        accessDenied,
        // The history's disk is almost full.
        lowDiskSpace,
        // The system asks the user before each read of the clipboard.
        accessAsks,
        // The history file could not be opened, or cannot be written: new copies are lost at quit unless it can be.
        notSaving,
        // The keyring is locked or out of reach: the saved history is not shown and new copies are not saved yet.
        waitingForKeyring,
        // Another program holds the history file locked: new copies wait in memory until it lets go.
        fileLocked,
        // The last session quit before `count` copies could be saved.
        unsavedAtLastQuit,
    };

    Kind kind = Kind::paused;
    Date until{};
    std::string name{};
    std::int64_t count = 0;

    friend bool operator==(const Banner&, const Banner&) = default;
};

}  // namespace vanto
