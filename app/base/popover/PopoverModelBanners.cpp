// The status banner and the other clipboard manager it may name.
#include "app/base/popover/PopoverModel.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"

namespace vanto {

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
    if (m_history.isWaitingForStore()) return Banner{.kind = Banner::Kind::notSaving};
    if (m_history.isLowOnSpace()) return Banner{.kind = Banner::Kind::lowDiskSpace};
    if (const std::int64_t unsaved = m_history.unsavedAtLastQuit(); unsaved > 0)
        return Banner{.kind = Banner::Kind::unsavedAtLastQuit, .count = unsaved};
    if (m_clipboardAccessAsks) return Banner{.kind = Banner::Kind::accessAsks};
    if (m_pastingIsOff) return Banner{.kind = Banner::Kind::pastingOff};
    if (m_quitManagerName) return Banner{.kind = Banner::Kind::otherManagerQuit, .name = *m_quitManagerName};
    if (m_otherManager) {
        const std::string& name = m_otherManager->name;
        return Banner{.kind = Banner::Kind::otherManager,
                      .name = name.empty() ? Localization::text("Another clipboard manager") : name};
    }
    return std::nullopt;
}

void PopoverModel::quitOtherManager() {
    if (!m_otherManager) return;
    const RunningApplication application = *m_otherManager;
    const std::string name = application.name.empty() ? Localization::text("It") : application.name;
    setQuitManagerName(name);
    // Nothing waits for it to end; one that refuses stays running and is found again at the next opening.
    m_services.otherClipboardManagers.terminate(application);
    setOtherManager(std::nullopt);
    m_services.announcer.post(localizedFormat("%@ has quit.", {name}));
    m_services.scheduler.after(quitBannerDuration, [model = QPointer(this), name] {
        if (model && model->m_quitManagerName == name) model->setQuitManagerName(std::nullopt);
    });
}

void PopoverModel::dismissOtherManager() {
    if (m_otherManager) {
        // One without an identifier cannot be told apart later: it is left out of this opening only.
        if (!m_otherManager->bundleID.empty()) {
            std::set<std::string> dismissed = m_settings.dismissedClipboardManagers();
            dismissed.insert(m_otherManager->bundleID);
            m_settings.setDismissedClipboardManagers(dismissed);
        }
        setOtherManager(std::nullopt);
    }
    setQuitManagerName(std::nullopt);
}

void PopoverModel::resumeCapture() {
    m_history.setPausedUntil(std::nullopt);
}

void PopoverModel::dismissUnsavedAtLastQuit() {
    m_history.dismissUnsavedAtLastQuit();
}

}  // namespace vanto
