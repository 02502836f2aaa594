#include "app/base/popover/UndoOffer.h"

#include "app/base/words/Texts.h"

#include <QPointer>

namespace vanto {

UndoOffer::UndoOffer(ClipHistory& history, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_history(history), m_scheduler(scheduler) {}

void UndoOffer::setRemovals(std::vector<ClipHistory::Removal> removals) {
    m_removals = std::move(removals);
    emit removalsChanged();
}

void UndoOffer::offer(std::vector<ClipHistory::Removal> removals) {
    setRemovals(std::move(removals));
    m_expiry.cancel();
    m_expiry = m_scheduler.after(ClipHistory::undoWindow, [self = QPointer(this)] {
        if (self) self->setRemovals({});
    });
}

std::optional<QString> UndoOffer::label() const {
    if (m_removals.empty()) return std::nullopt;
    if (m_removals.size() == 1) return localizedFormat("“%@”", {m_removals.front().item.title()});
    return localizedFormat("%lld items", {}, {static_cast<long long>(m_removals.size())});
}

std::optional<Uuid> UndoOffer::restore() {
    if (m_removals.empty()) return std::nullopt;
    const std::vector<ClipHistory::Removal> removals = m_removals;
    // Each removal knows the index its item had then: the last one back first puts every item where it was.
    for (auto removal = removals.rbegin(); removal != removals.rend(); ++removal) m_history.restore(*removal);
    setRemovals({});
    m_expiry.cancel();
    return removals.front().item.id;
}

}  // namespace vanto
