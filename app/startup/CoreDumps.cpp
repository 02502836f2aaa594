#include "app/startup/CoreDumps.h"

#include "platform/linux/ChildProcesses.h"

#include <sys/resource.h>

#include <algorithm>

namespace vanto::CoreDumps {

bool turnOff() {
    // The programs Vanto starts are the user's: they get back the limit the user gave.
    ChildProcesses::rememberLimits();
    rlimit limit{};
    if (::getrlimit(RLIMIT_CORE, &limit) != 0) return false;
    // One byte rather than none: too small for any core file, and the one limit at which the kernel pipes no core
    // to a crash collector either (its guard against a collector that crashes itself), where a collector may
    // ignore a limit of none. The hard limit stays, so that a developer can raise the soft one for a crash they
    // want to look at.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1);
    return ::setrlimit(RLIMIT_CORE, &limit) == 0;
}

}  // namespace vanto::CoreDumps
