#include "app/gui/onboarding/OnboardingWindowController.h"

#include "app/base/preferences/AppSettings.h"
#include "app/gui/onboarding/OnboardingView.h"
#include "app/gui/onboarding/OnboardingWindow.h"
#include "app/gui/windowing/AppPresence.h"
#include "platform/AccessibilityPermission.h"
#include "platform/ClipboardAccess.h"

#include <QApplication>
#include <QScreen>

namespace vanto {

OnboardingWindowController::OnboardingWindowController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_guide(m_services.screens, m_services.scheduler) {
    QPointer<OnboardingWindowController> self(this);
    const auto backToOnboarding = [self] {
        if (self && self->m_window) AppPresence::present(self->m_window);
    };
    m_guide.onBack = backToOnboarding;
    m_guide.onFinish = backToOnboarding;
}

OnboardingWindowController::~OnboardingWindowController() {
    m_recenter.cancel();
    m_allSet.cancel();
    disconnect(m_closeObserver);
    delete m_window;
}

void OnboardingWindowController::show(Step startingAt) {
    if (QPointer<QWidget> previous = m_window) {
        // Closing it completes onboarding, as any close does; then its watcher goes with it, so that nothing the
        // old window does later counts as a close of the new one.
        if (previous->isVisible()) previous->close();
        disconnect(m_closeObserver);
        previous->deleteLater();
    }
    auto* window = new OnboardingWindow(new OnboardingView(*this, startingAt));
    window->adjustSize();
    m_closeObserver = connect(window, &OnboardingWindow::closed, this, &OnboardingWindowController::windowClosed);
    m_window = window;
    AppPresence::present(window);
}

void OnboardingWindowController::bringToFront() {
    if (m_window) AppPresence::present(m_window);
}

bool OnboardingWindowController::isVisible() const {
    return m_window && m_window->isVisible();
}

bool OnboardingWindowController::hasEverything() const {
    return m_services.accessibility.isGranted() &&
           m_services.clipboardAccess.state() == ClipboardAccess::State::allowed;
}

void OnboardingWindowController::recenter() {
    m_recenter = m_services.scheduler.after(recenterDelay, [this] {
        if (!m_window) return;
        m_window->adjustSize();
        const QScreen* screen = m_window->screen();
        if (!screen) return;
        // The placement every presented window gets, on the screen the window is on.
        const QRect area = screen->availableGeometry();
        if (const auto topLeft = AppPresence::recentredTopLeft(m_window->frameGeometry().size(), std::nullopt,
                                                               area.center(), {{screen->geometry(), area}}))
            m_window->move(*topLeft);
    });
}

void OnboardingWindowController::finish() {
    m_services.settings.setHasCompletedOnboarding(true);
    m_guide.close();
    if (m_window) m_window->close();
}

void OnboardingWindowController::permissionGranted() {
    bringToFront();
    m_allSet = m_services.scheduler.after(allSetDelay, [this] {
        if (m_services.isApplicationActive()) {
            m_guide.close();
            return;
        }
        m_guide.showAllSet();
        if (m_window) QApplication::alert(m_window);
    });
}

void OnboardingWindowController::stepGranted() {
    m_guide.close();
    bringToFront();
}

void OnboardingWindowController::windowClosed() {
    m_services.settings.setHasCompletedOnboarding(true);
    m_guide.close();
}

}  // namespace vanto
