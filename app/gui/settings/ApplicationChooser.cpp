#include "app/gui/settings/ApplicationChooser.h"

#include "app/base/words/Texts.h"
#include "app/gui/settings/PrivacySettings.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vanto {

namespace {

constexpr int iconSize = 22;
constexpr int chooserWidth = 380;
constexpr int chooserHeight = 440;

}  // namespace

ApplicationChooser::ApplicationChooser(std::vector<InstalledApplication> applications, QWidget* parent)
    : QDialog(parent),
      m_applications(std::move(applications)),
      m_list(new QListWidget),
      m_buttons(new QDialogButtonBox) {
    setWindowTitle(localized("Add app"));
    std::stable_sort(m_applications.begin(), m_applications.end(),
                     [](const InstalledApplication& a, const InstalledApplication& b) {
                         return QString::fromStdString(a.name).localeAwareCompare(QString::fromStdString(b.name)) < 0;
                     });
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setIconSize(QSize(iconSize, iconSize));
    for (std::size_t index = 0; index < m_applications.size(); ++index) {
        const InstalledApplication& application = m_applications[index];
        auto* item = new QListWidgetItem(PrivacySettings::icon(application.bundleID),
                                         QString::fromStdString(application.name), m_list);
        item->setData(Qt::UserRole, static_cast<int>(index));
    }
    QPushButton* add = m_buttons->addButton(localized("Add"), QDialogButtonBox::AcceptRole);
    m_buttons->addButton(QDialogButtonBox::Cancel);
    add->setEnabled(false);
    connect(m_list, &QListWidget::itemSelectionChanged, add,
            [this, add] { add->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);
    resize(chooserWidth, chooserHeight);
}

std::vector<InstalledApplication> ApplicationChooser::chosen() const {
    std::vector<InstalledApplication> applications;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->isSelected()) applications.push_back(m_applications[item->data(Qt::UserRole).toUInt()]);
    }
    return applications;
}

}  // namespace vanto
