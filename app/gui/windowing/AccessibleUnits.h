#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace vanto {

// The units another application reports its accessibility extents in, learnt from its window: the extents it
// reports for the window against the window's geometry on the X server. A toolkit scaled for a dense screen (Qt's
// QT_SCALE_FACTOR, GTK's GDK_SCALE) reports logical pixels of its own, which only it knows; the window shows their
// size and origin. Some toolkits report the window with the window manager's decorations, others without.
class AccessibleUnits {
public:
    // The fewest and most device pixels per reported unit believed.
    static constexpr qreal minimumScale = 0.5;
    static constexpr qreal maximumScale = 4;

    // The units in which `reportedWindow` has the shape of one of `deviceFrames` (device pixels: the window itself,
    // and with its decorations), the first that fits; none when none has its shape at a believable scale.
    static std::optional<AccessibleUnits> learn(const QRectF& reportedWindow, const std::vector<QRectF>& deviceFrames);

    // Device pixels per reported unit.
    qreal scale() const { return m_scale; }
    // A rectangle the application reported, in device pixels.
    QRectF toDevice(const QRectF& reported) const;

private:
    AccessibleUnits(QPointF reportedOrigin, QPointF deviceOrigin, qreal scale);

    QPointF m_reportedOrigin;
    QPointF m_deviceOrigin;
    qreal m_scale = 1;
};

}  // namespace vanto
