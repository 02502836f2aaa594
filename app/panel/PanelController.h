#pragma once

#include "app/panel/CaretLocator.h"
#include "app/panel/OpeningTimer.h"
#include "app/panel/PanelOtherActions.h"
#include "app/panel/PopoverPresenter.h"
#include "app/popover/Beeper.h"
#include "app/popover/PopoverActions.h"
#include "app/popover/PopoverModel.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace vanto {

class AccessibilityPermission;
class Announcer;
class AppSettings;
class ClipHistory;
class ClipboardAccess;
class DesktopOpener;
class FileManager;
class KeyboardFocus;
class OtherClipboardManagers;
class Paster;
class PasteboardMonitor;
class PointerWatcher;
class Screens;
class SearchRunner;
class TemporaryFiles;
class TextAccessibility;

// The owner of the panel from opening to closing. An opening polls the clipboard, places the panel beside the
// caret of the application in front (else the pointer, else the middle of a screen), makes a fresh PopoverModel,
// records that application as the paste destination and shows the model's view; closing, for whatever reason,
// happens in closePopover(reason). While the panel is open it watches the application's keys and clicks, clicks
// anywhere else on the display, the active window, and the panel's keyboard focus. It is the model's actions
// target. Main thread only.
class PanelController : public PopoverActions {
    Q_OBJECT

public:
    // The panel's content for a model; the controller hands it to the presenter, which deletes it after closing.
    using ViewFactory = std::function<QWidget*(PopoverModel&)>;

    // The desktop services the panel alone uses; all must outlive the controller.
    struct Platform {
        Screens& screens;
        TextAccessibility& textAccessibility;
        PointerWatcher& pointerWatcher;
        KeyboardFocus& keyboardFocus;
        Announcer& announcer;
        // None where other clipboard managers cannot be told.
        OtherClipboardManagers* otherManagers = nullptr;
        // Where items are opened and shown; none where nothing is to be handed to the desktop.
        FileManager* fileManager = nullptr;
        DesktopOpener* opener = nullptr;
    };

    // Everything an opening reads; all must outlive the controller.
    struct Services {
        ClipHistory& history;
        AppSettings& settings;
        Paster& paster;
        // Where media dragged out of the panel is copied.
        TemporaryFiles& temporaryFiles;
        PasteboardMonitor& monitor;
        Workspace& workspace;
        AccessibilityPermission& accessibility;
        ClipboardAccess& clipboardAccess;
        SearchRunner& searchRunner;
        Clock& clock;
        Scheduler& scheduler;
        Platform platform;
        // This application's process.
        std::int64_t ownProcess = 0;
    };

    // The opening waits at most this long for the clipboard poll, so that a copy made just before shows at once.
    static constexpr Seconds pollWaitLimit{0.25};
    // From opening to the spoken opening.
    static constexpr Seconds announcementDelay{0.3};
    // From closing the panel to showing the settings window.
    static constexpr Seconds settingsDelay{0.2};

    PanelController(Services services, ViewFactory viewFactory, QObject* parent = nullptr);
    ~PanelController() override;

    bool isVisible() const { return m_presenter.isVisible(); }
    // Closes a visible panel (or an opening under way), else opens it.
    void toggle();
    void show();
    // Also ends an opening under way; logs nothing when nothing is open.
    void closePopover(const QString& reason);

    // The model of the open panel; none while closed.
    PopoverModel* model() const { return m_model.get(); }
    // The application that was in front when the panel last opened, with its process: where pastes go. It outlives
    // the panel.
    const std::optional<RunningApplication>& previousApp() const { return m_previousApp; }
    PopoverPresenter& presenter() { return m_presenter; }

    // The tray menu's paste: into the application in front, in the format last used for the item; the panel is not
    // involved.
    void pasteFromMenuBar(const ClipItem& item);

    // Set by the application delegate: show the settings window, show onboarding from its permission step.
    std::function<void()> onOpenSettings;
    std::function<void()> onTurnOnPasting;

    // PopoverActions
    void paste(const ClipItem& item, const PasteOptions& options) override;
    void pasteAll(const std::vector<ClipItem>& items, const PasteOptions& options) override;
    void pasteInOrder(const std::vector<ClipItem>& items, const PasteOptions& options) override;
    void copy(const ClipItem& item, const PasteOptions& options) override;
    void closePopover() override;
    void focusSearchField() override;
    void focusList() override;
    void openSettings() override;
    void turnOnPasting() override;
    void openPrivacySettings() override;
    void showInFinder(const ClipItem& item) override;
    void openWithPreview(const ClipItem& item) override;
    void open(const ClipItem& item) override;

protected:
    // The application's key and mouse events while the panel is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The deferred deletion of models: closing may come from inside one of the model's own calls.
    struct DeleteLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    // After the clipboard poll: everything from placing the panel to showing it.
    void finishOpening(OpeningTimer timer);
    void installMonitors();
    void removeMonitors();
    void resetHeldKey();
    void announceOpening();
    bool isOwnWindow(std::uint64_t window) const;
    OtherClipboardManagers& otherManagers();
    // The first editable line field of the panel's content.
    QLineEdit* searchField() const;
    bool isEditingSearchField() const;

    Services m_services;
    ViewFactory m_viewFactory;
    CaretLocator m_caretLocator;
    Beeper m_beeper;
    PopoverPresenter m_presenter;
    PanelOtherActions m_otherActions;
    std::unique_ptr<PopoverModel, DeleteLater> m_model;
    std::optional<RunningApplication> m_previousApp;
    // Counts openings, so that a late clipboard poll continues only its own.
    std::uint64_t m_opening = 0;
    bool m_isOpening = false;
    ScheduledCall m_pollWait;
    bool m_monitorsInstalled = false;
    // The modifier held now was used with a key or a click: it shows no hint.
    bool m_heldKeyUsed = false;
};

}  // namespace vanto
