#pragma once

#include "app/gui/settings/SettingsForm.h"
#include "core/model/SensitiveKind.h"
#include "core/settings/ExcludedApp.h"
#include "platform/Workspace.h"

#include <QIcon>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QToolButton;

namespace vanto {

class AppSettings;
class ApplicationChooser;
class SensitiveKindsInfoButton;

// The Privacy pane: which kinds of sensitive content are protected and for how long, and the applications whose
// copies are never saved. Every control writes its setting at once; the list's selection is the pane's own.
// Main thread only.
class PrivacySettings : public SettingsForm {
    Q_OBJECT

public:
    // `settings` and `workspace` must outlive the pane.
    PrivacySettings(AppSettings& settings, Workspace& workspace, QWidget* parent = nullptr);

    // "90 seconds" up to 119 seconds, whole minutes above: "2 minutes".
    static QString lifetimeLabel(int seconds);
    // The excluded-apps list shows at least three rows and grows with every further entry.
    static int listHeight(std::size_t entries);
    // The list with the chosen applications appended, in their order: an identifier already listed (or chosen
    // twice) is skipped, and every ".app" is removed from the name.
    static std::vector<ExcludedApp> adding(std::vector<ExcludedApp> apps,
                                           const std::vector<InstalledApplication>& chosen);
    // The installed application's icon, else the generic one.
    static QIcon icon(const std::string& bundleID);

    // Opens the chooser over the installed applications (window-modal); its confirmed choice is added.
    ApplicationChooser* addApp();
    void removeSelectedApp();

    QCheckBox* kindToggle(SensitiveKind kind) const;
    QComboBox* lifetimePicker() const { return m_lifetime; }
    QListWidget* appList() const { return m_apps; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }
    SensitiveKindsInfoButton* infoButton() const { return m_info; }
    std::optional<std::string> selectedApp() const { return m_selectedApp; }

private:
    void showKinds();
    void showLifetime();
    // The stored list as the pane lists it.
    std::vector<ExcludedApp> shownApps() const;
    void showApps();

    AppSettings& m_settings;
    Workspace& m_workspace;
    std::optional<std::string> m_selectedApp;
    std::array<QCheckBox*, SensitiveKinds::allCases.size()> m_kinds{};
    QComboBox* m_lifetime = nullptr;
    QListWidget* m_apps = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_remove = nullptr;
    SensitiveKindsInfoButton* m_info = nullptr;
};

}  // namespace vanto
