#include "app/gui/settings/PrivacySettings.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Texts.h"
#include "app/gui/look/AppIcons.h"
#include "app/gui/look/Symbols.h"
#include "app/gui/settings/ApplicationChooser.h"
#include "app/gui/settings/SensitiveKindsInfoButton.h"
#include "app/gui/settings/SettingsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vanto {

namespace {

constexpr int kindColumns = 2;
constexpr int kindColumnSpacing = 24;
constexpr int kindRowSpacing = 8;
constexpr int headerSpacing = 4;
constexpr int rowHeight = 28;
constexpr int listPadding = 8;
constexpr int minimumRows = 3;
constexpr int appIconSize = 22;
constexpr QSize listButtonSize(22, 18);

std::size_t indexOf(SensitiveKind kind) {
    return static_cast<std::size_t>(kind);
}

QToolButton* listButton(const char* symbol, const char* accessibleName) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFixedSize(listButtonSize);
    button->setIcon(Symbols::qicon(QString::fromLatin1(symbol)));
    button->setAccessibleName(localized(accessibleName));
    button->setToolTip(localized(accessibleName));
    return button;
}

}  // namespace

PrivacySettings::PrivacySettings(AppSettings& settings, Workspace& workspace, QWidget* parent)
    : SettingsForm(parent), m_settings(settings), m_workspace(workspace) {
    // Protect Sensitive Data: a header with the info button, the kinds two by two, and their lifetime.
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(headerSpacing);
    QLabel* title = headerLabel(localized("Protect Sensitive Data"));
    m_info = new SensitiveKindsInfoButton;
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_info);
    headerLayout->addStretch(1);
    SettingsSection* kindsSection = addSection(header);

    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(kindColumnSpacing);
    gridLayout->setVerticalSpacing(kindRowSpacing);
    for (std::size_t index = 0; index < SensitiveKinds::allCases.size(); ++index) {
        const SensitiveKind kind = SensitiveKinds::allCases[index];
        auto* toggle = new QCheckBox(QString::fromStdString(SensitiveKinds::label(kind)));
        toggle->setToolTip(localizedFormat("Shown as %@", {SensitiveKinds::example(kind)}));
        connect(toggle, &QCheckBox::toggled, this, [this, kind](bool on) {
            std::set<SensitiveKind> kinds = m_settings.sensitiveKinds();
            if (on)
                kinds.insert(kind);
            else
                kinds.erase(kind);
            m_settings.setSensitiveKinds(kinds);
        });
        gridLayout->addWidget(toggle, static_cast<int>(index) / kindColumns, static_cast<int>(index) % kindColumns);
        m_kinds[indexOf(kind)] = toggle;
    }
    kindsSection->addRow(grid);

    m_lifetime = new QComboBox;
    for (const int seconds : AppSettings::sensitiveLifetimeChoices)
        m_lifetime->addItem(lifetimeLabel(seconds), seconds);
    connect(m_lifetime, &QComboBox::activated, this,
            [this](int index) { m_settings.setSensitiveLifetimeSeconds(m_lifetime->itemData(index).toInt()); });
    kindsSection->addRow(localized("Remove sensitive items after"), m_lifetime);

    // The applications whose copies are never saved, with the buttons that add and remove them.
    SettingsSection* appsSection = addSection(localized("Never Save From These Apps"));
    auto* appsRow = new QWidget;
    auto* appsLayout = new QVBoxLayout(appsRow);
    appsLayout->setContentsMargins(0, 0, 0, 0);
    appsLayout->setSpacing(0);
    m_apps = new QListWidget;
    m_apps->setSelectionMode(QAbstractItemView::SingleSelection);
    m_apps->setIconSize(QSize(appIconSize, appIconSize));
    m_apps->setUniformItemSizes(true);
    connect(m_apps, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_apps->selectedItems();
        m_selectedApp = selected.isEmpty()
                            ? std::nullopt
                            : std::optional(selected.front()->data(Qt::UserRole).toString().toStdString());
        m_remove->setEnabled(m_selectedApp.has_value());
    });
    appsLayout->addWidget(m_apps);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    m_add = listButton("plus", "Add app");
    m_remove = listButton("minus", "Remove app");
    m_remove->setEnabled(false);
    connect(m_add, &QToolButton::clicked, this, [this] { addApp(); });
    connect(m_remove, &QToolButton::clicked, this, &PrivacySettings::removeSelectedApp);
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    appsLayout->addLayout(buttons);
    appsSection->addRow(appsRow);

    // "Ignore copies from other devices" is not offered: no Linux source marks copies as coming from another
    // device, so the setting (kept as stored) changes nothing here.
    connect(&m_settings, &AppSettings::sensitiveKindsChanged, this, &PrivacySettings::showKinds);
    connect(&m_settings, &AppSettings::sensitiveLifetimeSecondsChanged, this, &PrivacySettings::showLifetime);
    connect(&m_settings, &AppSettings::excludedAppsChanged, this, &PrivacySettings::showApps);
    showKinds();
    showLifetime();
    showApps();
}

QString PrivacySettings::lifetimeLabel(int seconds) {
    if (seconds <= 119) return localizedFormat("%lld seconds", {}, {seconds});
    return localizedFormat("%lld minutes", {}, {seconds / 60});
}

int PrivacySettings::listHeight(std::size_t entries) {
    return static_cast<int>(std::max<std::size_t>(entries, minimumRows)) * rowHeight + listPadding;
}

std::vector<ExcludedApp> PrivacySettings::adding(std::vector<ExcludedApp> apps,
                                                 const std::vector<InstalledApplication>& chosen) {
    for (const InstalledApplication& application : chosen) {
        if (application.bundleID.empty()) continue;
        const bool known = std::any_of(apps.begin(), apps.end(),
                                       [&](const ExcludedApp& app) { return app.bundleID == application.bundleID; });
        if (known) continue;
        apps.push_back({application.bundleID,
                        QString::fromStdString(application.name).remove(QStringLiteral(".app")).toStdString()});
    }
    return apps;
}

QIcon PrivacySettings::icon(const std::string& bundleID) {
    if (AppIcons* icons = AppIcons::shared())
        if (const auto found = icons->icon(bundleID)) return found->icon;
    return QIcon::fromTheme(QStringLiteral("application-x-executable"), Symbols::qicon(QStringLiteral("app.dashed")));
}

ApplicationChooser* PrivacySettings::addApp() {
    auto* chooser = new ApplicationChooser(m_workspace.installedApplications(), this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        // Read afresh: the list may have changed while the chooser was open.
        m_settings.setExcludedApps(adding(m_settings.excludedApps(), chooser->chosen()));
    });
    chooser->open();
    return chooser;
}

void PrivacySettings::removeSelectedApp() {
    if (!m_selectedApp) return;
    std::vector<ExcludedApp> apps = m_settings.excludedApps();
    std::erase_if(apps, [&](const ExcludedApp& app) { return app.bundleID == *m_selectedApp; });
    m_selectedApp.reset();
    m_settings.setExcludedApps(apps);
    m_apps->clearSelection();
    m_remove->setEnabled(false);
}

QCheckBox* PrivacySettings::kindToggle(SensitiveKind kind) const {
    return m_kinds[indexOf(kind)];
}

void PrivacySettings::showKinds() {
    for (const SensitiveKind kind : SensitiveKinds::allCases) {
        QCheckBox* toggle = m_kinds[indexOf(kind)];
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_settings.sensitiveKinds().contains(kind));
    }
}

void PrivacySettings::showLifetime() {
    const QSignalBlocker blocker(m_lifetime);
    m_lifetime->setCurrentIndex(m_lifetime->findData(static_cast<int>(m_settings.sensitiveLifetimeSeconds())));
}

std::vector<ExcludedApp> PrivacySettings::shownApps() const {
    std::vector<ExcludedApp> shown;
    for (const ExcludedApp& app : m_settings.excludedApps()) {
        // A built-in entry whose application is not installed is nothing the user chose or could recognise.
        if (ExcludedApp::isBuiltIn(app.bundleID) && !m_workspace.applicationName(app.bundleID)) continue;
        shown.push_back(app);
    }
    return shown;
}

void PrivacySettings::showApps() {
    const QSignalBlocker blocker(m_apps);
    m_apps->clear();
    const auto installedName = [this](const std::string& bundleID) { return m_workspace.applicationName(bundleID); };
    const std::vector<ExcludedApp> shown = shownApps();
    for (const ExcludedApp& app : shown) {
        auto* item =
            new QListWidgetItem(icon(app.bundleID), QString::fromStdString(app.displayName(installedName)), m_apps);
        item->setData(Qt::UserRole, QString::fromStdString(app.bundleID));
        item->setSizeHint(QSize(0, rowHeight));
        if (m_selectedApp && app.bundleID == *m_selectedApp) item->setSelected(true);
    }
    m_apps->setFixedHeight(listHeight(shown.size()));
    if (m_selectedApp && m_apps->selectedItems().isEmpty()) m_selectedApp.reset();
    m_remove->setEnabled(m_selectedApp.has_value());
}

}  // namespace vanto
