/*
 * Drives the update framework and turns its results into one check state and a spoken
 * announcement. checkNow() sets m_isProbing, and results come back through m_events to found(),
 * notFound() or failed(). The last two count only while that flag is set, so once a result has
 * ended the check, a late "nothing found" or error changes nothing.
 */
#include "app/base/updates/Updates.h"

#include "app/base/updates/UpdateEvents.h"
#include "app/base/words/Announcement.h"
#include "app/base/words/Texts.h"
#include "core/support/Log.h"

#include <QPointer>

namespace vanto {

QString Updates::versionLabel(const UpdateFramework::FoundUpdate& update) {
    if (update.displayVersion == update.version) return update.displayVersion;
    return update.displayVersion + QStringLiteral(" (") + update.version + QLatin1Char(')');
}

Updates::Updates(UpdateFramework* framework, std::unique_ptr<UpdateFramework::UserInterfaceDelegate> alerts,
                 QObject* parent)
    : QObject(parent),
      m_framework(framework),
      m_alerts(std::move(alerts)),
      // Once this is gone, results still on their way are dropped.
      m_events(std::make_unique<UpdateEvents>(
          UpdateEvents::Handlers{.found =
                                     [self = QPointer<Updates>(this)](const UpdateFramework::FoundUpdate& update) {
                                         if (self) self->found(versionLabel(update));
                                     },
                                 .notFound =
                                     [self = QPointer<Updates>(this)] {
                                         if (self) self->notFound();
                                     },
                                 .failed =
                                     [self = QPointer<Updates>(this)](const UpdateFramework::Error& error) {
                                         if (self) self->failed(error);
                                     }})) {
    // Started in the body, once both delegates exist, because the framework is handed references
    // to them.
    if (m_framework) m_framework->start(*m_events, *m_alerts);
}

// Defined here, where UpdateEvents is a complete type, as its unique_ptr needs to delete it.
Updates::~Updates() = default;

bool Updates::checksAutomatically() const {
    return m_framework && m_framework->checksAutomatically();
}

void Updates::setChecksAutomatically(bool checks) {
    if (m_framework) m_framework->setChecksAutomatically(checks);
}

void Updates::checkNow() {
    if (!m_framework || m_checkState.kind == CheckState::Kind::checking) return;
    // Neither the flag nor the state is set here, so if this cycle finds nothing or fails, the row
    // stays as it was.
    if (m_framework->isCycleInProgress()) {
        m_framework->checkForUpdates();
        return;
    }
    // Flag and state come before the probe: a result delivered within that call would otherwise be
    // ignored or overwritten by "checking".
    m_isProbing = true;
    setCheckState({CheckState::Kind::checking, {}});
    m_framework->probeForUpdateInformation();
}

void Updates::install() {
    if (m_framework) m_framework->checkForUpdates();
}

void Updates::resetStatus() {
    if (m_checkState.kind == CheckState::Kind::upToDate || m_checkState.kind == CheckState::Kind::failed)
        setCheckState({});
}

void Updates::found(const QString& label) {
    // Also from the framework's own background checks, so that the row shows what they found.
    m_isProbing = false;
    settle(CheckState::available(label), localizedFormat("Version %@ is available", {label.toStdString()}));
}

void Updates::notFound() {
    if (m_isProbing) endProbeUpToDate();
}

void Updates::failed(const UpdateFramework::Error& error) {
    if (!m_isProbing) return;
    // Finding nothing can also arrive as an error, which must end as up to date, not as failed.
    if (error.code == UpdateFramework::noUpdateFoundCode) {
        endProbeUpToDate();
        return;
    }
    // Cleared before the state changes, because a directly connected listener could call
    // checkNow() from the signal, and clearing afterwards would wipe the new check's flag.
    m_isProbing = false;
    Log::error(Log::Category::app) << "Update check failed: " << error.description.toStdString();
    settle({CheckState::Kind::failed, {}}, localized("Couldn’t check for updates"));
}

void Updates::endProbeUpToDate() {
    m_isProbing = false;
    settle({CheckState::Kind::upToDate, {}}, localized("Vanto is up to date"));
}

void Updates::settle(const CheckState& state, const QString& announcement) {
    // The label is part of the comparison: a background check that finds "2.1" again stays silent,
    // while "2.2" is spoken.
    if (m_checkState == state) return;
    setCheckState(state);
    Announcement::post(announcement, Announcer::mediumPriority);
}

void Updates::setCheckState(const CheckState& state) {
    if (m_checkState == state) return;
    m_checkState = state;
    emit checkStateChanged();
}

}  // namespace vanto
