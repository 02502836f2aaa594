#include "app/base/popover/OtherManagerNotice.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"

#include <QPointer>

namespace vanto {

OtherManagerNotice::OtherManagerNotice(AppSettings& settings, Services services, QObject* parent)
    : QObject(parent), m_settings(settings), m_services(services) {}

void OtherManagerNotice::setManager(std::optional<RunningApplication> application) {
    if (application == m_manager) return;
    m_manager = std::move(application);
    emit managerChanged();
}

void OtherManagerNotice::setQuitName(std::optional<std::string> name) {
    if (name == m_quitName) return;
    m_quitName = std::move(name);
    emit quitNameChanged();
}

void OtherManagerNotice::quit() {
    if (!m_manager) return;
    const RunningApplication application = *m_manager;
    const std::string name = application.name.empty() ? Localization::text("It") : application.name;
    setQuitName(name);
    // Nothing waits for it to end; one that refuses stays running and is found again at the next opening.
    m_services.otherClipboardManagers.terminate(application);
    setManager(std::nullopt);
    m_services.announcer.post(localizedFormat("%@ has quit.", {name}));
    m_services.scheduler.after(quitNoticeDuration, [self = QPointer(this), name] {
        if (self && self->m_quitName == name) self->setQuitName(std::nullopt);
    });
}

void OtherManagerNotice::dismiss() {
    if (m_manager) {
        // One without an identifier cannot be told apart later: it is left out of this opening only.
        if (!m_manager->bundleID.empty()) {
            std::set<std::string> dismissed = m_settings.dismissedClipboardManagers();
            dismissed.insert(m_manager->bundleID);
            m_settings.setDismissedClipboardManagers(dismissed);
        }
        setManager(std::nullopt);
    }
    setQuitName(std::nullopt);
}

}  // namespace vanto
