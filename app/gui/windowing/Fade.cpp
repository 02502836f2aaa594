#include "app/gui/windowing/Fade.h"

#include <algorithm>
#include <utility>

namespace vanto {

void Fade::run(qreal from, qreal to, Seconds duration, QEasingCurve curve, std::function<void(qreal)> apply,
               std::function<void()> finished) {
    stop();
    m_from = from;
    m_to = to;
    m_duration = duration;
    m_curve = curve;
    m_frame = 0;
    m_apply = std::move(apply);
    m_finished = std::move(finished);
    if (duration <= Seconds(0)) {
        m_apply(to);
        if (m_finished) std::exchange(m_finished, {})();
        return;
    }
    m_apply(from);
    m_step = m_scheduler.after(frameInterval, [this] { step(); });
}

void Fade::step() {
    ++m_frame;
    const qreal progress = std::min(1.0, m_frame * frameInterval / m_duration);
    m_apply(m_from + (m_to - m_from) * m_curve.valueForProgress(progress));
    if (progress < 1) {
        m_step = m_scheduler.after(frameInterval, [this] { step(); });
        return;
    }
    // The callback may start another fade.
    if (m_finished) std::exchange(m_finished, {})();
}

}  // namespace vanto
