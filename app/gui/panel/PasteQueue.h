#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include "app/base/paste/PasteOptions.h"
#include "app/base/paste/PasteQueueState.h"
#include "app/base/popover/Placement.h"
#include "app/gui/windowing/ScreenLayout.h"
#include "core/model/ClipItem.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/GlobalKeyListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vanto {

class Announcer;
class KeyInjection;
class KeyboardLayout;
class OverlayPanel;
class Paster;
class Screens;

// Paste in Order: after the caller pasted the first of several items, keeps the next one staged on the clipboard
// (and on the primary selection for a terminal that pastes from there) and moves on each time the user presses the
// destination's own paste key (Ctrl+V, Ctrl+Shift+V or Shift+Insert) in whatever window, until all are
// pasted, Escape or the panel's Stop button ends the run, something else is copied, or nothing is pasted for a
// while. A small floating panel shows the progress and each step is announced. When the run ends the clipboard
// holds the last item really pasted, never the staged one, and never over an outside copy.
//
// Each run has a generation: a wait or a write that ends after its run was stopped or replaced does nothing. Main
// thread only.
class PasteQueue : public QObject {
    Q_OBJECT

public:
    static constexpr Seconds idleTimeout{300};
    // After a paste, the destination reads the clipboard before the next item replaces it.
    static constexpr Seconds pasteReadDelay{0.25};
    // The finished run's panel stays this long.
    static constexpr Seconds fadeDelay{1.2};
    // The panel's distance from the right and top edges of the visible screen area without a placement.
    static constexpr qreal defaultInset = 24;
    // A key press from the virtual keyboard this soon after a keystroke of ours with its key is that keystroke.
    static constexpr Seconds ownKeystrokeWindow{0.5};

    // All must outlive the queue.
    struct Services {
        GlobalKeyListener& listener;
        KeyInjection& keys;
        KeyboardLayout& keyboardLayout;
        Announcer& announcer;
        Screens& screens;
        Clock& clock;
        Scheduler& scheduler;
    };

    // `paster` must outlive the queue. Nothing is shown or listened to yet.
    PasteQueue(Paster& paster, Services services, QObject* parent = nullptr);
    ~PasteQueue() override;

    PasteQueueState& state() { return m_state; }
    OverlayPanel& panel() { return *m_panel; }
    // A key listener is installed.
    bool isActive() const { return m_services.listener.isListening(); }

    // Starts a run over `items`, whose first item the caller has just pasted with `options`; `placement` is where
    // the panel the items came from opened. `done` answers false only when key presses cannot be heard (the caller
    // explains why); nothing to do and a failed staging answer true. Ends an earlier run first.
    void start(std::vector<ClipItem> items, PasteOptions options, std::optional<Placement> placement,
               std::function<void(bool)> done = {});
    // Ends the run at once; harmless when none runs.
    void stop();

    // The panel's top-left corner for a panel of `size` (placement coordinates): the placement's, else
    // defaultInset inside the top-right corner of the visible area of the screen under the placement's anchor (else
    // the main screen), kept inside that area. None without screens.
    static std::optional<QPointF> panelTopLeft(QSizeF size, const std::optional<Placement>& placement,
                                               const ScreenLayout& screens);

private:
    enum class Phase { idle, starting, running, finished };

    void stageFirst(std::uint64_t run, std::optional<Placement> placement, std::function<void(bool)> done);
    void heard(const GlobalKeyListener::Press& press);
    bool isOwnKeystroke(const GlobalKeyListener::Press& press);
    void personPasted();
    void advance(std::uint64_t run);
    void personCopied();
    void finish();
    void leaveLastPasted();
    void announce();
    void restartIdleTimer();
    void removeListener();
    void show(const std::optional<Placement>& placement);
    // Answers `f` as a callback that runs only while the queue exists and `run` is still the current run.
    std::function<void()> whileCurrent(std::uint64_t run, std::function<void()> f);

    Paster& m_paster;
    Services m_services;
    PasteQueueState m_state;
    std::unique_ptr<OverlayPanel> m_panel;
    PasteOptions m_options;
    Phase m_phase = Phase::idle;
    std::uint64_t m_run = 0;
    Seconds m_listeningSince{};
    ScheduledCall m_advance;
    ScheduledCall m_idleTimer;
    ScheduledCall m_fade;
};

}  // namespace vanto
