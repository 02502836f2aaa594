#include "app/base/popover/ConfirmationBlink.h"

#include <QPointer>

namespace vanto {

ConfirmationBlink::ConfirmationBlink(Scheduler& scheduler, QObject* parent) : QObject(parent), m_scheduler(scheduler) {}

void ConfirmationBlink::setIDs(std::unordered_set<Uuid> ids) {
    if (ids == m_ids) return;
    m_ids = std::move(ids);
    emit idsChanged();
}

void ConfirmationBlink::run(const std::vector<Uuid>& ids, std::function<void()> request) {
    m_isRunning = true;
    setIDs({ids.begin(), ids.end()});
    Scheduler& scheduler = m_scheduler;
    scheduler.after(step, [self = QPointer(this), &scheduler, request = std::move(request)] {
        if (self) self->setIDs({});
        scheduler.after(step, [self, request] {
            if (self) self->m_isRunning = false;
            request();
        });
    });
}

}  // namespace vanto
