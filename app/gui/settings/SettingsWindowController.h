#pragma once

#include "app/gui/settings/GeneralSettings.h"

#include <memory>
#include <optional>

namespace vanto {

class AppSettings;
class ClipHistory;
class Defaults;
class KeyboardLayout;
class MainMenu;
class SettingsHost;
class SettingsWindow;
class Workspace;

// Builds the settings window on first use and shows it; the window, its panes and the selected tab are kept for
// the life of the controller, also while the window is closed. Main thread only.
class SettingsWindowController {
public:
    // Everything must outlive the controller; `host` and `mainMenu` may be none.
    SettingsWindowController(AppSettings& settings, ClipHistory& history, SettingsHost* host, Defaults& defaults,
                             KeyboardLayout& keyboardLayout, Workspace& workspace, const MainMenu* mainMenu = nullptr);
    ~SettingsWindowController();

    // The outside services of the General pane; without them (before the first show) that pane stays empty.
    void setGeneralServices(GeneralSettings::Services services) { m_generalServices.emplace(std::move(services)); }

    // Brings the window in front of the user with no field focused, building it the first time.
    void show();

    // None before the first show().
    SettingsWindow* window() const { return m_window.get(); }
    SettingsHost* host() const { return m_host; }

private:
    void build();

    AppSettings& m_settings;
    ClipHistory& m_history;
    SettingsHost* m_host;
    Defaults& m_defaults;
    KeyboardLayout& m_keyboardLayout;
    Workspace& m_workspace;
    const MainMenu* m_mainMenu;
    std::optional<GeneralSettings::Services> m_generalServices;
    std::unique_ptr<SettingsWindow> m_window;
};

}  // namespace vanto
