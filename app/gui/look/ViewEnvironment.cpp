#include "app/gui/look/ViewEnvironment.h"

#include "platform/DesktopPreferences.h"

#include <QGuiApplication>
#include <QPalette>

namespace vanto {

ViewEnvironment& ViewEnvironment::shared() {
    static ViewEnvironment environment;
    return environment;
}

void ViewEnvironment::setPreferences(DesktopPreferences* preferences) {
    if (m_preferences) disconnect(m_preferences, nullptr, this, nullptr);
    m_preferences = preferences;
    if (preferences) {
        for (auto signal : {&DesktopPreferences::isDarkChanged, &DesktopPreferences::increasedContrastChanged,
                            &DesktopPreferences::reducedMotionChanged, &DesktopPreferences::reducedTransparencyChanged})
            connect(preferences, signal, this, &ViewEnvironment::changed);
    }
    emit changed();
}

Appearance ViewEnvironment::appearance() const {
    if (!m_preferences) return {.isDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128};
    return {m_preferences->isDark(), m_preferences->increasedContrast(), m_preferences->reducedMotion(),
            m_preferences->reducedTransparency()};
}

}  // namespace vanto
