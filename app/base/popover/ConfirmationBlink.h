#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>

#include "core/support/Scheduler.h"
#include "core/support/Uuid.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace vanto {

// The blink of the chosen rows that confirms a paste or copy request: drawn unselected for one step, selected again
// for another, then the request is made. One blink runs at a time. Main thread only.
class ConfirmationBlink : public QObject {
    Q_OBJECT

public:
    // Each half of the blink.
    static constexpr Seconds step{0.06};

    explicit ConfirmationBlink(Scheduler& scheduler, QObject* parent = nullptr);

    bool isRunning() const { return m_isRunning; }
    // The rows drawn unselected now; a write signals only when they differ.
    const std::unordered_set<Uuid>& ids() const { return m_ids; }
    void setIDs(std::unordered_set<Uuid> ids);
    // Blinks the rows and then makes the request, also when this is gone meanwhile (the panel closed): the blink
    // lives on the scheduler, which lives as long as the application.
    void run(const std::vector<Uuid>& ids, std::function<void()> request);

signals:
    void idsChanged();

private:
    Scheduler& m_scheduler;
    std::unordered_set<Uuid> m_ids;
    bool m_isRunning = false;
};

}  // namespace vanto
