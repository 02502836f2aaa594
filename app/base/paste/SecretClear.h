#pragma once

#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vanto {

class Pasteboard;

// Takes a protected item that Vanto wrote to the clipboard off it again: after the protected lifetime, or at once
// when the screen locks or Vanto quits. Only while the clipboard still holds that write: whatever anyone wrote
// since, Vanto included, stays. A protected copy made in another program is that program's to clear. Main thread
// only.
class SecretClear {
public:
    // `cleared` learns the clipboard's change count after each clear. All must outlive this.
    SecretClear(Pasteboard& pasteboard, Scheduler& scheduler, std::function<void(std::int64_t)> cleared);
    ~SecretClear();
    SecretClear(const SecretClear&) = delete;
    SecretClear& operator=(const SecretClear&) = delete;

    // A write of ours has just left the clipboard at `changeCount`; `isProtected` when it holds a protected item.
    void wrote(std::int64_t changeCount, bool isProtected);
    // Clears the protected item of the last write after `lifetime`, in place of a clear still waiting.
    void clearAfter(Seconds lifetime);
    // Clears the protected item of the last write now; a clear still waiting is dropped.
    void clearNow();

private:
    void clearIfStillThere(std::int64_t written);

    Pasteboard& m_pasteboard;
    Scheduler& m_scheduler;
    std::function<void(std::int64_t)> m_cleared;
    // The change count of our last write, while that write holds a protected item.
    std::optional<std::int64_t> m_protectedWrite;
    ScheduledCall m_wait;
};

}  // namespace vanto
