// The status banner and what it offers to do.
#include "app/base/popover/PopoverModel.h"

#include "app/base/words/Texts.h"

namespace vanto {

// Picks at most one banner for the current state. The conditions are tested in a fixed order and
// the first that holds returns, so the order of the tests is the priority: a running pause hides
// all the others, and another clipboard manager is mentioned last. Moving a test changes which
// message wins when several apply.
std::optional<Banner> PopoverModel::banner() const {
    // A pause that has run out shows nothing, even before maintenance clears it.
    if (const std::optional<Date>& until = m_history.pausedUntil(); until && *until > m_services.clock.now())
        return Banner{.kind = Banner::Kind::paused, .until = *until};
    if (m_clipboardAccessDenied) return Banner{.kind = Banner::Kind::accessDenied};
    if (m_history.storeWait() == ClipHistory::StoreWait::keyring)
        return Banner{.kind = Banner::Kind::waitingForKeyring};
    if (m_history.storeWait() == ClipHistory::StoreWait::fileLocked) return Banner{.kind = Banner::Kind::fileLocked};
    // A full disk keeps the banner that offers to free space.
    if (m_history.storeWait() == ClipHistory::StoreWait::diskFull) return Banner{.kind = Banner::Kind::lowDiskSpace};
    // Tested after the three named reasons, so that a known reason gets its own banner instead of
    // this general one.
    if (m_history.isWaitingForStore()) return Banner{.kind = Banner::Kind::notSaving};
    if (m_history.isLowOnSpace()) return Banner{.kind = Banner::Kind::lowDiskSpace};
    if (const std::int64_t unsaved = m_history.unsavedAtLastQuit(); unsaved > 0)
        return Banner{.kind = Banner::Kind::unsavedAtLastQuit, .count = unsaved};
    if (m_clipboardAccessAsks) return Banner{.kind = Banner::Kind::accessAsks};
    if (m_pastingIsOff) return Banner{.kind = Banner::Kind::pastingOff};
    if (const std::optional<std::string>& quit = quitManagerName())
        return Banner{.kind = Banner::Kind::otherManagerQuit, .name = *quit};
    if (const std::optional<RunningApplication>& manager = otherManager()) {
        const std::string& name = manager->name;
        return Banner{.kind = Banner::Kind::otherManager,
                      .name = name.empty() ? Localization::text("Another clipboard manager") : name};
    }
    return std::nullopt;
}

void PopoverModel::resumeCapture() {
    // Without an end time the first test in banner() fails, so the pause banner gives way to the
    // next condition that holds.
    m_history.setPausedUntil(std::nullopt);
}

void PopoverModel::dismissUnsavedAtLastQuit() {
    m_history.dismissUnsavedAtLastQuit();
}

}  // namespace vanto
