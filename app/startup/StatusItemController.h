#pragma once

#include "app/startup/StatusMenu.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <QMenu>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QSystemTrayIcon;

namespace vanto {

class AppSettings;
class ClipHistory;
class KeyboardLayout;

// The tray item: an icon that shows whether capture is paused (its tooltip also whether copies are being saved), and
// a menu, built afresh each time it opens, to open the panel, pause or resume capture, paste one of the latest
// items, open the settings, see About and quit. The item exists while the settings want it and a tray host runs
// (Qt docks it when a host appears later). Main thread only.
class StatusItemController : public QObject {
    Q_OBJECT

public:
    // What the menu's commands do; the application delegate sets them.
    struct Callbacks {
        std::function<void()> open{};
        std::function<void()> showAbout{};
        std::function<void()> showSettings{};
        std::function<void()> quit{};
        // A recent item that is still listed and usable when chosen.
        std::function<void(const ClipItem&)> paste{};
        std::function<void(Date until)> pause{};
        std::function<void()> resume{};
    };

    // All must outlive the controller. No item is shown until update().
    StatusItemController(const ClipHistory& history, const AppSettings& settings, KeyboardLayout& keyboardLayout,
                         const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~StatusItemController() override;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    // Shows or removes the item as the settings want, and sets its icon.
    void update();
    // Sets the icon for the current pause state and the desktop's light or dark scheme, and its tooltip for the
    // pause and saving state; nothing while there is no item, and nothing when they show that already.
    void refreshIcon();
    // Whether "Open Vanto" names the hot key: only where Vanto holds it itself (the desktop's portal may have bound
    // other keys, and a Wayland session without it has none).
    void setShowsHotKey(bool shows) { m_showsHotKey = shows; }

    // The tray icon while the item is shown.
    const QSystemTrayIcon* trayIcon() const { return m_trayIcon.get(); }
    // The menu, rebuilt on aboutToShow.
    QMenu& menu() { return m_menu; }
    // The rows the menu shows now.
    std::vector<StatusMenu::Row> currentRows() const;

private:
    void rebuildMenu();
    void addRow(const StatusMenu::Row& row);
    void pasteRecent(const QVariant& itemID);
    // Refreshes the icon when the pause ends by itself (half a second late, so the end has surely passed).
    void scheduleResumeRefresh();

    const ClipHistory& m_history;
    const AppSettings& m_settings;
    KeyboardLayout& m_keyboardLayout;
    bool m_showsHotKey = true;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    Callbacks m_callbacks;
    QMenu m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    // What the tray icon shows (paused, dark desktop); none before it has been drawn.
    std::optional<std::pair<bool, bool>> m_shownIcon;
    ScheduledCall m_iconRefresh;
};

}  // namespace vanto
