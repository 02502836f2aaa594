#include "app/base/services/MergedRequests.h"

#include <utility>

namespace vanto {

void MergedRequests::ask(Request request, const QString& activationToken) {
    if (!activationToken.isEmpty()) m_activationToken = activationToken;
    if (m_hasRunThisTurn) {
        m_waiting = std::move(request);
        return;
    }
    run(std::move(request));
}

void MergedRequests::run(Request request) {
    m_hasRunThisTurn = true;
    // After the calls the event loop delivers in this turn: the newest of them, if any, runs then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_hasRunThisTurn = false;
            if (Request waiting = std::exchange(m_waiting, nullptr)) run(std::move(waiting));
        },
        Qt::QueuedConnection);
    request(std::exchange(m_activationToken, QString()));
}

}  // namespace vanto
