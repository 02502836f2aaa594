#include "app/gui/windowing/AccessibleUnits.h"

#include <cmath>

namespace vanto {

AccessibleUnits::AccessibleUnits(QPointF reportedOrigin, QPointF deviceOrigin, qreal scale)
    : m_reportedOrigin(reportedOrigin), m_deviceOrigin(deviceOrigin), m_scale(scale) {}

std::optional<AccessibleUnits> AccessibleUnits::learn(const QRectF& reportedWindow,
                                                      const std::vector<QRectF>& deviceFrames) {
    const QSizeF reported = reportedWindow.size();
    if (!(reported.width() > 0 && reported.height() > 0)) return std::nullopt;
    for (const QRectF& device : deviceFrames) {
        const qreal scale = (device.width() + device.height()) / (reported.width() + reported.height());
        if (!(scale >= minimumScale && scale <= maximumScale)) continue;
        // A reported length may be rounded at both of its ends, each by up to a unit.
        const qreal tolerance = 2 * scale + 1;
        if (std::abs(device.width() - scale * reported.width()) <= tolerance &&
            std::abs(device.height() - scale * reported.height()) <= tolerance)
            return AccessibleUnits(reportedWindow.topLeft(), device.topLeft(), scale);
    }
    return std::nullopt;
}

QRectF AccessibleUnits::toDevice(const QRectF& reported) const {
    return {m_deviceOrigin + (reported.topLeft() - m_reportedOrigin) * m_scale, reported.size() * m_scale};
}

}  // namespace vanto
