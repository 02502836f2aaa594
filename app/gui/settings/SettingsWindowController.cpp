#include "app/gui/settings/SettingsWindowController.h"

#include "app/base/words/Texts.h"
#include "app/gui/settings/HistorySettings.h"
#include "app/gui/settings/PrivacySettings.h"
#include "app/gui/settings/SettingsTabViewController.h"
#include "app/gui/settings/SettingsWindow.h"
#include "app/gui/settings/ShortcutSettings.h"
#include "app/gui/settings/SmartPasteSettings.h"
#include "app/gui/windowing/AppPresence.h"
#include "app/gui/windowing/MainMenu.h"

#include <QGuiApplication>
#include <QScreen>

namespace vanto {

SettingsWindowController::SettingsWindowController(AppSettings& settings, ClipHistory& history, SettingsHost* host,
                                                   Defaults& defaults, KeyboardLayout& keyboardLayout,
                                                   Workspace& workspace, const MainMenu* mainMenu)
    : m_settings(settings),
      m_history(history),
      m_host(host),
      m_defaults(defaults),
      m_keyboardLayout(keyboardLayout),
      m_workspace(workspace),
      m_mainMenu(mainMenu) {}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show() {
    if (!m_window) build();
    AppPresence::present(m_window.get());
    m_window->holdFocusUntilUserActs();
}

void SettingsWindowController::build() {
    auto* tabs = new SettingsTabViewController(m_defaults);
    tabs->add(localized("General"), QStringLiteral("gearshape"),
              m_generalServices ? new GeneralSettings(m_settings, m_host, *m_generalServices) : new SettingsForm);
    tabs->add(localized("History"), QStringLiteral("clock.arrow.circlepath"),
              new HistorySettings(m_settings, m_history));
    tabs->add(localized("Shortcuts"), QStringLiteral("keyboard"),
              new ShortcutSettings(m_settings, m_host, m_keyboardLayout));
    tabs->add(localized("Smart Paste"), QStringLiteral("wand.and.sparkles"), new SmartPasteSettings(m_settings));
    tabs->add(localized("Privacy"), QStringLiteral("hand.raised"), new PrivacySettings(m_settings, m_workspace));

    m_window = std::make_unique<SettingsWindow>(tabs);
    if (m_mainMenu) m_mainMenu->install(m_window.get());
    tabs->restoreLastPane();
    tabs->fitWindowToSelectedTab();
    // Centred on the main screen; presenting moves it to the pointer's screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

}  // namespace vanto
