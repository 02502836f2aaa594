#pragma once

#include "app/base/paste/PasteOptions.h"
#include "app/base/paste/PasteReport.h"
#include "app/base/popover/PopoverActions.h"
#include "app/base/popover/PopoverModel.h"
#include "app/gui/alerts/SystemBeeper.h"
#include "app/gui/panel/CaretLocator.h"
#include "app/gui/panel/FocusReturn.h"
#include "app/gui/panel/OpeningTimer.h"
#include "app/gui/panel/PanelOtherActions.h"
#include "app/gui/panel/PopoverPresenter.h"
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

class QKeyEvent;
class QLineEdit;

namespace vanto {

class AccessibilityPermission;
class Announcer;
class AppSettings;
class ClipHistory;
class ClipboardAccess;
class DesktopOpener;
class FileManager;
class GlobalKeyListener;
class KeyInjection;
class KeyboardFocus;
class KeyboardLayout;
class OverlayPanel;
struct PanelKeyPress;
class PasteQueue;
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
        // Paste in Order needs all three; without them it pastes only the first item and explains why.
        GlobalKeyListener* keyListener = nullptr;
        KeyInjection* keys = nullptr;
        KeyboardLayout* keyboardLayout = nullptr;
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
    // A request to open that comes while an opening waits, or this soon after the panel was shown, joins that
    // opening: a burst of requests (a flood on the bus) builds the panel once, not once per request.
    static constexpr Seconds openingMergeWindow{1.0};
    // From opening to the spoken opening.
    static constexpr Seconds announcementDelay{0.3};
    // From closing the panel to showing the settings window.
    static constexpr Seconds settingsDelay{0.2};
    // How long a toast stays; longer while a screen reader speaks it.
    static constexpr Seconds toastDuration{3};
    static constexpr Seconds toastSpokenDuration{6};
    // A pointer resting on a badge this long shows its explanation.
    static constexpr Seconds infoBubbleDelay{0.4};
    // Large side panels sit this far above the middle of the screen (or beside the panel, where the middle would
    // cover it).
    static constexpr qreal sidePanelRaise = 60;

    // A toast's two lines.
    struct ToastText {
        QString title;
        QString detail;
        friend bool operator==(const ToastText&, const ToastText&) = default;
    };
    // The name of the key that pastes into the destination ("Ctrl+V", "Ctrl+Shift+V", "Shift+Insert"); Ctrl+V,
    // what most applications take, when the destination's key is not known.
    static QString pasteKeyName(const std::optional<PasteKey>& key);
    // The toast of every outcome that leaves the item on the clipboard for the user to paste; none for pasted and
    // failed.
    static std::optional<ToastText> sharedToast(const PasteReport& report,
                                                const std::optional<std::string>& destinationName,
                                                const std::optional<PasteKey>& key);
    // Paste All's own toast for `count` items; none where the shared one applies.
    static std::optional<ToastText> pasteAllToast(const PasteReport& report, std::int64_t count);
    // How many of the items the first part holds when Paste All sends them as parts in a row; none when they go out
    // in one write. The clipboard holds one part, so a destination that is not ready gets only that one.
    static std::optional<std::int64_t> firstPartCount(const std::vector<ClipItem>& items, TextFormat format);
    // The shared toast, saying how many of `count` items the clipboard holds.
    static ToastText partlyCopied(ToastText shared, std::int64_t copied, std::int64_t count);

    PanelController(Services services, ViewFactory viewFactory, QObject* parent = nullptr);
    ~PanelController() override;

    bool isVisible() const { return m_presenter.isVisible(); }
    // Closes a visible panel (or an opening under way), else opens it.
    void toggle();
    // Opens the panel afresh beside the caret (closing one that is open), unless the request joins an opening
    // (openingMergeWindow).
    void show();
    // Reads ahead of the first opening what it would otherwise read first (the running processes and the desktop's
    // applications, for other clipboard managers and the application in front), so that it opens as fast as later
    // ones.
    void prepare();
    // Also ends an opening under way; logs nothing when nothing is open.
    void closePopover(const QString& reason);

    // The model of the open panel; none while closed.
    PopoverModel* model() const { return m_model.get(); }
    // The application that was in front when the panel last opened, with its process: where pastes go. It outlives
    // the panel.
    const std::optional<RunningApplication>& previousApp() const { return m_previousApp; }
    PopoverPresenter& presenter() { return m_presenter; }
    // The toast window, once a toast was shown.
    OverlayPanel* toastPanel() const { return m_toastPanel.get(); }
    OverlayPanel* quickLookPanel() const { return m_quickLookPanel.get(); }
    OverlayPanel* shortcutsPanel() const { return m_shortcutsPanel.get(); }
    OverlayPanel* infoBubblePanel() const { return m_infoBubblePanel.get(); }

    // The tray menu's paste: the item as copied, as the menu shows it, into the application in front; the panel is not
    // involved.
    void pasteFromMenuBar(const ClipItem& item);
    // Ends a Paste-in-Order run (the screen locked); nothing when none runs.
    void stopPasteInOrder();

    // Set by the application delegate: show the settings window, show onboarding from its permission step.
    std::function<void()> onOpenSettings;
    std::function<void()> onTurnOnPasting;
    // The shortcut table beside the panel, made for a model; the overlay stays hidden while none is given.
    std::function<QWidget*(PopoverModel&)> shortcutOverlayView;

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
    using PasteFunction = std::function<void(const PasteOptions&, std::function<void(PasteReport)>)>;
    // Given the shared toast of the outcome, answers the toast to show.
    using ToastFunction =
        std::function<std::optional<ToastText>(const PasteReport&, const PasteOptions&, std::optional<ToastText>)>;
    // What a paste request takes from the panel before closing it.
    struct HandOff {
        std::optional<Placement> placement;
        PasteOptions options;
        std::optional<std::string> destinationName;
        std::optional<RunningApplication> application;
        bool thisAppIsActive = false;
    };

    // The deferred deletion of models: closing may come from inside one of the model's own calls.
    struct DeleteLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    // After the clipboard poll: everything from placing the panel to showing it.
    void finishOpening(OpeningTimer timer);
    void installMonitors();
    void removeMonitors();
    // The four modifiers held after a modifier key's press or release; none for other keys.
    static std::optional<Qt::KeyboardModifiers> modifiersAfter(const QKeyEvent& event);
    // The held-modifier hint and the image-text peek, after a modifier change or a key press.
    void trackHeldKey(Qt::KeyboardModifiers modifiers, bool isFlagsChanged);
    void announceOpening();
    // Lowers the shortcut tip's count of openings, when this opening still owes it.
    void lowerTipCount();
    bool isOwnWindow(std::uint64_t window) const;
    OtherClipboardManagers& otherManagers();
    // What each of the panel's models is made with.
    PopoverModel::Services modelServices();
    // The first editable line field of the panel's content.
    QLineEdit* searchField() const;
    bool isEditingSearchField() const;
    // Reads the destination and the placement, then closes the panel.
    HandOff beginHandOff(const PasteOptions& requested);
    // The options aimed at the application the panel opened over: its kind, its paste key and its process.
    PasteOptions aimedAtPreviousApp(const PasteOptions& requested) const;
    void deliver(const PasteOptions& requested, PasteFunction paste, ToastFunction toast);
    void showToast(const std::optional<Placement>& placement, const QString& title, const QString& detail);
    // Made on first use; none where keys cannot be watched.
    PasteQueue* pasteQueue();
    static void explainPasteInOrderPermission();

    // The side panels follow the model of each opening.
    void observeSidePanels(PopoverModel& model);
    void updateQuickLook(PopoverModel& model);
    void updateShortcuts(PopoverModel& model);
    void updateInfoBubble(PopoverModel& model);
    void showInfoBubble(const InfoBubble& bubble);
    void placeBesidePanel(OverlayPanel& panel, QSize size);
    void hideSidePanels();

    // The key map. A key waits when the search it acts on has not settled yet.
    enum class KeyResult { passes, swallows, waits };
    // True when the key press is used and goes no further.
    bool handleKeyPress(const QKeyEvent& event);
    KeyResult handleKey(const QKeyEvent& event);
    // A handler of one family of keys: how it decided the key, or none to leave it to the next handler.
    using KeyHandler = std::optional<KeyResult> (PanelController::*)(const PanelKeyPress& press);
    std::optional<KeyResult> settleSearchFirst(const PanelKeyPress& press);
    std::optional<KeyResult> hideShortcutOverlay(const PanelKeyPress& press);
    std::optional<KeyResult> steerTagSuggestions(const PanelKeyPress& press);
    std::optional<KeyResult> jumpToListEnd(const PanelKeyPress& press);
    std::optional<KeyResult> moveByPage(const PanelKeyPress& press);
    std::optional<KeyResult> moveVertically(const PanelKeyPress& press);
    std::optional<KeyResult> moveHorizontally(const PanelKeyPress& press);
    std::optional<KeyResult> pressReturn(const PanelKeyPress& press);
    std::optional<KeyResult> moveFocusArea(const PanelKeyPress& press);
    std::optional<KeyResult> pressSpace(const PanelKeyPress& press);
    std::optional<KeyResult> pressEscape(const PanelKeyPress& press);
    std::optional<KeyResult> deleteRowsOrText(const PanelKeyPress& press);
    std::optional<KeyResult> typeIntoSearch(const PanelKeyPress& press);
    // The Ctrl chords, the keys no handler before took.
    KeyResult runCommandShortcut(const PanelKeyPress& press);
    static KeyResult swallowsIf(bool used) { return used ? KeyResult::swallows : KeyResult::passes; }
    // Once the search settled: the keys that waited, in order.
    void runWaitingKeys();
    bool overridesShortcut(const QKeyEvent& event) const;
    // A key that types text (Space included; no Ctrl or Super chord, no control or function key).
    static bool isTyping(const QKeyEvent& event);
    bool isCaretAtStartOfField() const;
    bool hasTextSelectionInField() const;

    Services m_services;
    ViewFactory m_viewFactory;
    CaretLocator m_caretLocator;
    SystemBeeper m_beeper;
    PopoverPresenter m_presenter;
    PanelOtherActions m_otherActions;
    std::unique_ptr<PopoverModel, DeleteLater> m_model;
    std::optional<RunningApplication> m_previousApp;
    // Counts openings, so that a late clipboard poll continues only its own.
    std::uint64_t m_opening = 0;
    bool m_isOpening = false;
    // When the panel was last shown, on the clock's uptime.
    std::optional<Seconds> m_shownAt;
    // The opening shown has not lowered the tip's count yet.
    bool m_lowersTipCount = false;
    // When the opening shown was asked for, on the clock's uptime.
    Seconds m_requestedAt{};
    ScheduledCall m_pollWait;
    bool m_monitorsInstalled = false;
    // The modifier held now was used with a key or a click: it shows no hint.
    bool m_heldKeyUsed = false;
    FocusReturn m_focusReturn;
    std::vector<std::unique_ptr<QKeyEvent>> m_waitingKeys;
    // A waiting key is being delivered to the panel's widgets now.
    bool m_replayingKey = false;
    // An input method is composing text in the search field.
    bool m_composing = false;
    std::unique_ptr<OverlayPanel> m_toastPanel;
    ScheduledCall m_toastHide;
    std::unique_ptr<PasteQueue> m_pasteQueue;
    std::unique_ptr<OverlayPanel> m_quickLookPanel;
    std::unique_ptr<OverlayPanel> m_shortcutsPanel;
    std::unique_ptr<OverlayPanel> m_infoBubblePanel;
    ScheduledCall m_infoBubbleShow;
};

}  // namespace vanto
