#include "app/gui/windowing/AppPresence.h"

#include "core/support/Log.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace vanto::AppPresence {

namespace {

// The presented windows still open, oldest first.
std::vector<QWidget*>& presented() {
    static std::vector<QWidget*> windows;
    return windows;
}

void forget(const QWidget* window) {
    std::erase(presented(), window);
}

// Takes a window out of the presented set when the program closes or hides it, or when it goes away. A window
// the user minimised is still open: that hide comes from the window system.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }
    ~CloseWatcher() override { forget(m_window); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) forget(m_window);
        return false;
    }

private:
    QWidget* m_window;
};

void watch(QWidget* window) {
    const QObjectList& children = window->children();
    if (std::none_of(children.begin(), children.end(),
                     [](const QObject* child) { return dynamic_cast<const CloseWatcher*>(child); }))
        new CloseWatcher(window);
    forget(window);
    presented().push_back(window);
}

std::vector<ScreenArea> screenAreas() {
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back({screen->geometry(), screen->availableGeometry()});
    return areas;
}

// The screen that holds the window's centre; none for a window never shown, whose place is not yet its own.
std::optional<int> screenOf(const QWidget& window, const std::vector<ScreenArea>& screens) {
    if (!window.windowHandle()) return std::nullopt;
    const QPoint centre = window.frameGeometry().center();
    for (std::size_t index = 0; index < screens.size(); ++index)
        if (screens[index].geometry.contains(centre)) return static_cast<int>(index);
    return std::nullopt;
}

void showAndActivate(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

std::optional<QPoint> recentredTopLeft(const QSize& frameSize, std::optional<int> windowScreen, const QPoint& pointer,
                                       const std::vector<ScreenArea>& screens) {
    const auto pointerScreen = std::find_if(
        screens.begin(), screens.end(), [&](const ScreenArea& screen) { return screen.geometry.contains(pointer); });
    if (pointerScreen == screens.end()) return std::nullopt;
    if (windowScreen == static_cast<int>(pointerScreen - screens.begin())) return std::nullopt;
    const QRect& area = pointerScreen->available;
    const double left = area.x() + area.width() / 2.0 - frameSize.width() / 2.0;
    const double top = area.y() + std::max(0.0, (area.height() - frameSize.height()) / 3.0);
    return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void present(QWidget* window) {
    if (!window) return;
    watch(window);
    const std::vector<ScreenArea> screens = screenAreas();
    if (const auto topLeft =
            recentredTopLeft(window->frameGeometry().size(), screenOf(*window, screens), QCursor::pos(), screens))
        window->move(*topLeft);
    const bool wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    showAndActivate(*window);
    Log::info(Log::Category::app) << "Window presented; was active: " << wasActive;
}

void bringForward() {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive || presented().empty()) return;
    QWidget* window = presented().back();
    window->raise();
    window->activateWindow();
}

void showOnActiveSpace(QWidget* window) {
    if (!window) return;
    // Changing the flags unmaps a shown window; mapped again, it appears on the current desktop.
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) window->setWindowFlag(Qt::WindowStaysOnTopHint);
    showAndActivate(*window);
    Log::info(Log::Category::app) << "Brought " << window->metaObject()->className()
                                  << " to the current desktop; on screen: " << window->isVisible();
}

void hideAll() {
    // Hiding a window takes it out of the set.
    const std::vector<QWidget*> windows = presented();
    for (QWidget* window : windows) window->hide();
}

bool isPresented(const QWidget* window) {
    return std::find(presented().begin(), presented().end(), window) != presented().end();
}

int presentedCount() {
    return static_cast<int>(presented().size());
}

}  // namespace vanto::AppPresence
