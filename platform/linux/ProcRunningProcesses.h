#pragma once

#include "platform/RunningProcesses.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

class DesktopEntries;

// The user's processes as /proc shows them. A process is identified by its executable: the installed desktop
// entry whose Exec program it is gives the identifier (the desktop-file id) and the name, else both are the
// executable's file name. Processes whose executable cannot be read (kernel threads) are left out.
class ProcRunningProcesses : public RunningProcesses {
public:
    // What /proc/<pid>/stat tells of a process.
    struct Status {
        // R, S, D, Z (ended, not yet collected), X (dead), …
        char state;
        // Clock ticks after boot.
        std::uint64_t startTime;
    };
    // Reads the text of /proc/<pid>/stat; none when it is not in that form. The command name in parentheses may
    // hold anything, blanks and parentheses too.
    static std::optional<Status> parseStatus(std::string_view text);

    explicit ProcRunningProcesses(DesktopEntries& entries);

    std::vector<RunningApplication> applications() override;
    bool terminate(const RunningApplication& application) override;

private:
    RunningApplication identify(std::int64_t pid, std::uint64_t startTime, const std::string& executable);

    DesktopEntries& m_entries;
};

}  // namespace vanto
