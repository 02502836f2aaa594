#include "app/gui/settings/SmartPasteSettings.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "app/gui/settings/SettingsSection.h"
#include "app/gui/settings/SettingsToggle.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace vanto {

const std::array<SmartPasteSettings::Rule, 5>& SmartPasteSettings::rules() {
    static const std::array<Rule, 5> rows = {{
        {&SmartPasteRules::matchesStyle, "Match the destination’s style",
         "Web text keeps bold and links but takes on the font of your mail or notes app."},
        {&SmartPasteRules::removesLinkTracking, "Remove tracking from links",
         "Pasted links drop utm_ and similar parameters that follow you across sites."},
        {&SmartPasteRules::rejoinsWrappedLines, "Rejoin hard-wrapped lines",
         "Terminal and AI output arrives as paragraphs in chats, documents and browsers."},
        {&SmartPasteRules::safeTerminal, "Make terminal pastes safe",
         "Commands never run on paste, and “—amend” becomes --amend."},
        {&SmartPasteRules::removesInvisibles, "Remove invisible characters",
         "Zero-width spaces and hidden direction marks that break code and searches."},
    }};
    return rows;
}

SmartPasteSettings::SmartPasteSettings(AppSettings& settings, QWidget* parent)
    : SettingsForm(parent), m_settings(settings) {
    auto* master = new SettingsToggle(localized("Clean up text for the app you paste into"),
                                      localizedWithKeys("Only for pastes from Vanto. A normal ⌘V is never changed."));
    m_master = bind(master->checkBox(), &SmartPasteRules::isOn);
    addSection()->addRow(master);

    SettingsSection* section = addSection();
    m_rulesSection = section;
    for (std::size_t index = 0; index < rules().size(); ++index) {
        const Rule& rule = rules()[index];
        auto* row = new SettingsToggle(localized(rule.title), localized(rule.note));
        m_rules[index] = bind(row->checkBox(), rule.field);
        section->addRow(row);
    }
    showRules();
    connect(&m_settings, &AppSettings::smartPasteRulesChanged, this, &SmartPasteSettings::showRules);
}

QCheckBox* SmartPasteSettings::bind(QCheckBox* checkBox, Field field) {
    connect(checkBox, &QCheckBox::toggled, this, [this, field](bool on) {
        // Only this field changes; the others keep what is stored.
        SmartPasteRules rules = m_settings.smartPasteRules();
        rules.*field = on;
        m_settings.setSmartPasteRules(rules);
    });
    return checkBox;
}

QCheckBox* SmartPasteSettings::checkBox(Field field) const {
    if (field == &SmartPasteRules::isOn) return m_master;
    for (std::size_t index = 0; index < rules().size(); ++index)
        if (rules()[index].field == field) return m_rules[index];
    return nullptr;
}

void SmartPasteSettings::showRules() {
    const SmartPasteRules& stored = m_settings.smartPasteRules();
    const auto show = [](QCheckBox* checkBox, bool on) {
        const QSignalBlocker blocker(checkBox);
        checkBox->setChecked(on);
    };
    show(m_master, stored.isOn);
    for (std::size_t index = 0; index < rules().size(); ++index) show(m_rules[index], stored.*(rules()[index].field));
    m_rulesSection->setEnabled(stored.isOn);
}

}  // namespace vanto
