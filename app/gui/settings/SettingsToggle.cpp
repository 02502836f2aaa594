#include "app/gui/settings/SettingsToggle.h"

#include "app/gui/settings/SettingsForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace vanto {

SettingsToggle::SettingsToggle(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent), m_checkBox(new QCheckBox(title)) {
    m_checkBox->setAccessibleDescription(note);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_checkBox);
    QLabel* noteLabel = SettingsForm::secondaryLabel(note);
    // The note lines up with the title, past the box.
    const int indent =
        style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    noteLabel->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(noteLabel);
}

}  // namespace vanto
