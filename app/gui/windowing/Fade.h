#pragma once

// Qt's headers come first here: moc, which reads the headers that include this one, cannot parse the standard
// library's concepts unless Qt's configuration precedes them.
#include <QEasingCurve>

#include "core/support/Scheduler.h"

#include <functional>

namespace vanto {

// A value moved from one end to another in steps of a display frame on the scheduler: the opacity of a fading
// window. Main thread only.
class Fade {
public:
    static constexpr Seconds frameInterval{1.0 / 60};

    // `scheduler` must outlive the fade.
    explicit Fade(Scheduler& scheduler) : m_scheduler(scheduler) {}
    ~Fade() { stop(); }
    Fade(const Fade&) = delete;
    Fade& operator=(const Fade&) = delete;

    // Applies `from` at once and `to` after `duration`, eased between; then calls `finished`. Ends a fade under way
    // without its `finished`.
    void run(qreal from, qreal to, Seconds duration, QEasingCurve curve, std::function<void(qreal)> apply,
             std::function<void()> finished = {});
    // Ends the fade where it is, without its `finished`.
    void stop() { m_step.cancel(); }
    bool isRunning() const { return m_step.isPending(); }

private:
    void step();

    Scheduler& m_scheduler;
    ScheduledCall m_step;
    qreal m_from = 0;
    qreal m_to = 0;
    Seconds m_duration{};
    QEasingCurve m_curve;
    int m_frame = 0;
    std::function<void(qreal)> m_apply;
    std::function<void()> m_finished;
};

}  // namespace vanto
