#include "app/base/services/MergedRequests.h"

#include <utility>

namespace vanto {

void MergedRequests::ask(Request request, const QString& activationToken) {
    const bool isWaiting = static_cast<bool>(m_waiting);
    m_waiting = std::move(request);
    if (!activationToken.isEmpty()) m_activationToken = activationToken;
    if (isWaiting) return;
    // After the calls the event loop delivers in this turn, which it merges.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const Request request = std::exchange(m_waiting, nullptr);
            request(std::exchange(m_activationToken, QString()));
        },
        Qt::QueuedConnection);
}

}  // namespace vanto
