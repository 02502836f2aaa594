#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vanto {

// The bus's requests that bring a window up (reopening, opening the panel) run once per burst. Each call is answered
// at once; the newest request asked before the event loop's next turn runs then, once, with the newest activation
// token that the burst brought. A runaway caller's thousands of calls so cost the main thread one window's showing
// per turn, never one per call queued behind each other. Main thread only.
class MergedRequests : public QObject {
public:
    using Request = std::function<void(const QString& activationToken)>;

    using QObject::QObject;

    // Takes the place of a request still waiting. An empty token leaves the one an earlier request of the burst
    // brought.
    void ask(Request request, const QString& activationToken);

private:
    Request m_waiting;
    QString m_activationToken;
};

}  // namespace vanto
