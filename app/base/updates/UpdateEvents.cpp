/*
 * Passes the outcomes of the framework's update checks on to Updates, a found update as its label,
 * and drops them when m_updates is null.
 */
#include "app/base/updates/UpdateEvents.h"

#include "app/base/updates/Updates.h"

namespace vanto {

UpdateEvents::UpdateEvents(Updates* updates) : m_updates(updates) {}

void UpdateEvents::didFindValidUpdate(const UpdateFramework::FoundUpdate& update) {
    if (m_updates) m_updates->found(Updates::versionLabel(update));
}

void UpdateEvents::didNotFindUpdate() {
    if (m_updates) m_updates->notFound();
}

void UpdateEvents::didAbort(const UpdateFramework::Error& error) {
    if (m_updates) m_updates->failed(error);
}

}  // namespace vanto
