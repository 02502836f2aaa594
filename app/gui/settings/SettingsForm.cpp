#include "app/gui/settings/SettingsForm.h"

#include "app/gui/settings/SettingsSection.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vanto {

namespace {

constexpr int margin = 20;
constexpr int sectionSpacing = 18;
constexpr int footerSpacing = 6;

}  // namespace

SettingsForm::SettingsForm(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(sectionSpacing);
    m_layout->addStretch(1);
}

SettingsSection* SettingsForm::addSection(const QString& header) {
    return addSection(header.isEmpty() ? nullptr : headerLabel(header));
}

SettingsSection* SettingsForm::addSection(QWidget* header) {
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(footerSpacing);
    if (header) layout->addWidget(header);
    auto* section = new SettingsSection;
    layout->addWidget(section);
    m_layout->insertWidget(m_layout->count() - 1, group);
    return section;
}

QLabel* SettingsForm::addFooter(const QString& text) {
    QLabel* footer = secondaryLabel(text);
    addFooter(footer);
    return footer;
}

void SettingsForm::addFooter(QWidget* footer) {
    if (QLayoutItem* last = m_layout->itemAt(m_layout->count() - 2); last && last->widget())
        last->widget()->layout()->addWidget(footer);
    else
        m_layout->insertWidget(m_layout->count() - 1, footer);
}

QLabel* SettingsForm::headerLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* SettingsForm::secondaryLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace vanto
