#pragma once

#include "app/gui/settings/SettingsForm.h"
#include "core/paste/SmartPasteRules.h"

#include <array>

class QCheckBox;

namespace vanto {

class AppSettings;
class SettingsSection;

// The Smart Paste pane: the master switch and the five clean-ups it allows. While the master is off the clean-ups
// show their stored values but cannot be changed; turning it on again finds them as they were. Every switch
// writes its one field of the stored rules at once. Main thread only.
class SmartPasteSettings : public SettingsForm {
    Q_OBJECT

public:
    using Field = bool SmartPasteRules::*;
    // One clean-up row, top to bottom.
    struct Rule {
        Field field;
        const char* title;
        const char* note;
    };
    static const std::array<Rule, 5>& rules();

    // `settings` must outlive the pane.
    explicit SmartPasteSettings(AppSettings& settings, QWidget* parent = nullptr);

    QCheckBox* master() const { return m_master; }
    // The check box of a field (the master's for isOn).
    QCheckBox* checkBox(Field field) const;
    // The section of the five clean-ups.
    QWidget* rulesSection() const { return m_rulesSection; }

private:
    QCheckBox* bind(QCheckBox* checkBox, Field field);
    void showRules();

    AppSettings& m_settings;
    QCheckBox* m_master = nullptr;
    std::array<QCheckBox*, 5> m_rules{};
    QWidget* m_rulesSection = nullptr;
};

}  // namespace vanto
