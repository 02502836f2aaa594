#pragma once

#include <QObject>

namespace vanto {

// The desktop's appearance and accessibility preferences that change how views look and move. Each has its own
// change signal, emitted only on a real change. Main thread only.
class DesktopPreferences : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The desktop prefers dark colours.
    virtual bool isDark() const = 0;
    // The user asked for higher contrast: thicker borders, less transparent dimmed elements.
    virtual bool increasedContrast() const = 0;
    // The user turned animations off.
    virtual bool reducedMotion() const = 0;
    // Translucent windows would not show as such (no compositor): panels draw opaque.
    virtual bool reducedTransparency() const = 0;

signals:
    void isDarkChanged();
    void increasedContrastChanged();
    void reducedMotionChanged();
    void reducedTransparencyChanged();
};

}  // namespace vanto
