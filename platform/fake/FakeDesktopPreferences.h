#pragma once

#include "platform/DesktopPreferences.h"

namespace vanto {

// Preferences the test sets; each setter signals a real change like the real one.
class FakeDesktopPreferences : public DesktopPreferences {
public:
    using DesktopPreferences::DesktopPreferences;

    bool isDark() const override { return m_isDark; }
    bool increasedContrast() const override { return m_increasedContrast; }
    bool reducedMotion() const override { return m_reducedMotion; }
    bool reducedTransparency() const override { return m_reducedTransparency; }

    void setDark(bool on) { change(m_isDark, on, &DesktopPreferences::isDarkChanged); }
    void setIncreasedContrast(bool on) {
        change(m_increasedContrast, on, &DesktopPreferences::increasedContrastChanged);
    }
    void setReducedMotion(bool on) { change(m_reducedMotion, on, &DesktopPreferences::reducedMotionChanged); }
    void setReducedTransparency(bool on) {
        change(m_reducedTransparency, on, &DesktopPreferences::reducedTransparencyChanged);
    }

private:
    void change(bool& field, bool on, void (DesktopPreferences::*signal)()) {
        if (field == on) return;
        field = on;
        emit(this->*signal)();
    }

    bool m_isDark = false;
    bool m_increasedContrast = false;
    bool m_reducedMotion = false;
    bool m_reducedTransparency = false;
};

}  // namespace vanto
