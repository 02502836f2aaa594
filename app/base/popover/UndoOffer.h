#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>
#include <QString>

#include "app/base/history/ClipHistory.h"
#include "core/support/Scheduler.h"

#include <optional>
#include <vector>

namespace vanto {

// The items last deleted on the panel, which undo puts back for ClipHistory::undoWindow. Main thread only.
class UndoOffer : public QObject {
    Q_OBJECT

public:
    UndoOffer(ClipHistory& history, Scheduler& scheduler, QObject* parent = nullptr);

    // What undo would restore; every write signals (removals have no equality).
    const std::vector<ClipHistory::Removal>& removals() const { return m_removals; }
    void setRemovals(std::vector<ClipHistory::Removal> removals);
    // Offers these removals in place of any earlier ones, for a whole undo window from now.
    void offer(std::vector<ClipHistory::Removal> removals);
    // The deleted item's title in quotes, or the number of items; none with nothing to undo.
    std::optional<QString> label() const;
    // Puts the removed items back where they were: the first of them, none when nothing was on offer.
    std::optional<Uuid> restore();

signals:
    void removalsChanged();

private:
    ClipHistory& m_history;
    Scheduler& m_scheduler;
    std::vector<ClipHistory::Removal> m_removals;
    ScheduledCall m_expiry;
};

}  // namespace vanto
