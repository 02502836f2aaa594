#pragma once

#include "app/gui/look/Appearance.h"

#include <QObject>
#include <QPointer>

namespace vanto {

class DesktopPreferences;
class InputShape;

// The preferences every view reads, from one place: start-up points it at the desktop's preferences, tests at a
// fake; the same for the windows' input shape. Without preferences, only the palette's lightness tells dark from light.
// Main thread only.
class ViewEnvironment : public QObject {
    Q_OBJECT

public:
    static ViewEnvironment& shared();

    // `preferences` must outlive its use here (or be reset first).
    void setPreferences(DesktopPreferences* preferences);
    Appearance appearance() const;
    // Where floating panels set their windows' input shape; none leaves whole windows clickable.
    void setInputShape(InputShape* inputShape) { m_inputShape = inputShape; }
    InputShape* inputShape() const { return m_inputShape; }

signals:
    // Any of the preferences changed: views repaint.
    void changed();

private:
    ViewEnvironment() = default;

    QPointer<DesktopPreferences> m_preferences;
    InputShape* m_inputShape = nullptr;
};

}  // namespace vanto
