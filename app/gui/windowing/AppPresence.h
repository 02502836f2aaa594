#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QWidget;

namespace vanto {

// Brings the application's own ordinary windows (settings, onboarding, About) in front of the user: a window is
// placed on the screen under the pointer, shown, raised and activated. A tray application on Linux has no
// activation policy to switch: the set of presented windows that are still open is the whole state. Main thread
// only.
namespace AppPresence {

// One screen as the placement sees it: its whole area and the part free of panels and docks.
struct ScreenArea {
    QRect geometry;
    QRect available;
};

// Where a window's frame goes when it is presented: centred horizontally on the available area of the screen
// under the pointer, a third of the free height below its top, top-aligned when taller than that area. None
// (the window stays where it is) when no screen holds the pointer or the window is on that screen already.
// `windowScreen` indexes `screens`; none for a window that is on no screen or was never shown.
std::optional<QPoint> recentredTopLeft(const QSize& frameSize, std::optional<int> windowScreen, const QPoint& pointer,
                                       const std::vector<ScreenArea>& screens);

// Watches the window until it closes (once, however often it is presented), places it on the pointer's screen
// when it is elsewhere or new, then shows, raises and activates it.
void present(QWidget* window);
// Activates the most recently presented window that is still open, unless the application is active already.
void bringForward();
// For a window whose layout is not ours: keeps it above ordinary windows (never lowering one that is higher),
// shows it on the current desktop and activates it. Leaves the presented set alone.
void showOnActiveSpace(QWidget* window);

// Hides every presented window that is still open: the application steps out of the user's way. Other windows
// of the process (the tray icon's, the panel's) stay as they are.
void hideAll();

// The presented windows still open.
bool isPresented(const QWidget* window);
int presentedCount();

}  // namespace AppPresence
}  // namespace vanto
