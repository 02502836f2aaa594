#include "app/settings/SettingsForm.h"

#include "app/settings/SettingsSection.h"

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
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(footerSpacing);
    if (!header.isEmpty()) layout->addWidget(headerLabel(header));
    auto* section = new SettingsSection;
    layout->addWidget(section);
    m_layout->insertWidget(m_layout->count() - 1, group);
    return section;
}

QLabel* SettingsForm::addFooter(const QString& text) {
    auto* footer = secondaryLabel(text);
    if (QLayoutItem* last = m_layout->itemAt(m_layout->count() - 2); last && last->widget())
        last->widget()->layout()->addWidget(footer);
    else
        m_layout->insertWidget(m_layout->count() - 1, footer);
    return footer;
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
