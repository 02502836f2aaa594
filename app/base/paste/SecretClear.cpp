#include "app/base/paste/SecretClear.h"

#include "core/support/Log.h"
#include "platform/Pasteboard.h"

namespace vanto {

SecretClear::SecretClear(Pasteboard& pasteboard, Scheduler& scheduler, std::function<void(std::int64_t)> cleared)
    : m_pasteboard(pasteboard), m_scheduler(scheduler), m_cleared(std::move(cleared)) {}

SecretClear::~SecretClear() {
    m_wait.cancel();
}

void SecretClear::wrote(std::int64_t changeCount, bool isProtected) {
    m_protectedWrite = isProtected ? std::optional(changeCount) : std::nullopt;
}

void SecretClear::clearAfter(Seconds lifetime) {
    m_wait.cancel();
    if (!m_protectedWrite) return;
    m_wait = m_scheduler.after(lifetime, [this, written = *m_protectedWrite] { clearIfStillThere(written); });
}

void SecretClear::clearNow() {
    m_wait.cancel();
    if (m_protectedWrite) clearIfStillThere(*m_protectedWrite);
}

void SecretClear::clearIfStillThere(std::int64_t written) {
    if (m_pasteboard.changeCount() != written) return;
    m_pasteboard.clear();
    m_protectedWrite.reset();
    m_cleared(m_pasteboard.changeCount());
    Log::info(Log::Category::paste) << "Cleared a protected item from the clipboard";
}

}  // namespace vanto
