#pragma once

#include "app/gui/onboarding/GuideState.h"
#include "app/gui/windowing/OverlayPanel.h"
#include "core/support/Scheduler.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

namespace vanto {

class Screens;

// A small floating card shown while the user grants a permission in the desktop's settings: what to switch on,
// Vanto's icon to drag into the list, and a way back to onboarding; or, once everything is granted while Vanto is
// in the background, "All set". It keeps its place at the bottom of the main screen, checked every half second.
// The panel, its state and the last instruction live as long as the guide. Main thread only.
class PermissionGuide : public QObject {
    Q_OBJECT

public:
    static constexpr Seconds placementInterval{0.5};
    // Between the screen's free area and the bottom of the card.
    static constexpr int bottomGap = 24;

    // `screens` and `scheduler` must outlive the guide.
    PermissionGuide(Screens& screens, Scheduler& scheduler, QObject* parent = nullptr);
    ~PermissionGuide() override;

    // Shows the card with the instruction (anew: rebuilt, fitted, placed, faded in) and follows from now on.
    void show(const QString& instruction);
    // The "All set" form, shown first with the last instruction when the card is hidden.
    void showAllSet();
    // Stops following; fades a visible card out.
    void close();

    bool isFollowing() const { return m_placement.isActive(); }
    OverlayPanel& panel() { return m_panel; }
    GuideState& state() { return m_state; }

    // Run by "Back to Vanto" and "Continue Setup", read at the click.
    std::function<void()> onBack;
    std::function<void()> onFinish;

    // Where a panel of `size` goes on a screen with this free area: the visible card (inside the transparent
    // shadow margin) centred, bottomGap above the bottom. The desktop tells no application where another one's
    // windows are, so the card cannot sit beside the settings window.
    static QPoint defaultOrigin(const QSize& size, const QRect& availableGeometry);

private:
    // Places the panel once; it moves only when its place changed.
    void position();

    Screens& m_screens;
    Scheduler& m_scheduler;
    OverlayPanel m_panel;
    GuideState m_state;
    RepeatingCall m_placement;
};

}  // namespace vanto
