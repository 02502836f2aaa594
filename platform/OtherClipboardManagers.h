#pragma once

#include "platform/Workspace.h"

#include <optional>
#include <set>
#include <string>

namespace vanto {

// Other clipboard-history applications running beside this one. Main thread only.
class OtherClipboardManagers {
public:
    virtual ~OtherClipboardManagers() = default;

    // The first running clipboard manager other than this application whose identifier is not in `excluding`;
    // none when there is no such application.
    virtual std::optional<RunningApplication> running(const std::set<std::string>& excluding) = 0;
    // Asks that very process (pid and start time) to quit; nothing waits for it to end.
    virtual void terminate(const RunningApplication& application) = 0;
};

}  // namespace vanto
