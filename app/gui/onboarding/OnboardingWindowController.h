#pragma once

#include "app/gui/onboarding/PermissionGuide.h"
#include "core/support/Scheduler.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace vanto {

class AccessibilityPermission;
class AppSettings;
class ClipboardAccess;
class HotKeyCenter;
class KeyboardLayout;
class LoginItem;
class Screens;

// The first-run window: welcome, the permission step, and a first press of the hot key. It is made on first use
// and kept; each show() opens a new window at the given step. However a window closes (its close button, the
// window manager, finish(), or the next show()), onboarding counts as completed and the guide closes. The
// controller owns the permission guide. Main thread only.
class OnboardingWindowController : public QObject {
    Q_OBJECT

public:
    enum class Step { welcome, permission, tryIt };

    // All must outlive the controller.
    struct Services {
        AppSettings& settings;
        AccessibilityPermission& accessibility;
        ClipboardAccess& clipboardAccess;
        LoginItem& loginItem;
        KeyboardLayout& keyboardLayout;
        // How this desktop lets Vanto have its hot key: the try-it page teaches the way there is.
        HotKeyCenter& hotKeys;
        // Where the guide goes.
        Screens& screens;
        Scheduler& scheduler;
        // Whether one of Vanto's windows has the focus.
        std::function<bool()> isApplicationActive;
        // The command that opens the panel, as the user binds it to a shortcut of the desktop's own.
        QString openCommand = QStringLiteral("vanto --open");
    };

    // After a page change, once the layout has taken the new page's size.
    static constexpr Seconds recenterDelay{0.03};
    // From both permissions granted to the guide closing or turning "All set".
    static constexpr Seconds allSetDelay{0.4};

    explicit OnboardingWindowController(Services services, QObject* parent = nullptr);
    ~OnboardingWindowController() override;

    // Closes the window shown (which completes onboarding as any close does) and opens a new one at `step`.
    void show(Step startingAt);
    // Presents the window again; nothing without one.
    void bringToFront();
    bool isVisible() const;
    // The try-it page shows: the hot key finishes onboarding instead of toggling the panel.
    bool isWaitingForHotKey() const { return isVisible() && m_currentStep == Step::tryIt; }
    // Both permissions are granted: the permission page has nothing to ask.
    bool hasEverything() const;
    // Fits the window to its page and centres it, recenterDelay later.
    void recenter();
    // Completes onboarding, closes the guide and the window.
    void finish();
    // The permission poll saw everything granted: the window comes forward; allSetDelay later the guide closes
    // when Vanto is active, else it shows "All set" and the window asks for attention.
    void permissionGranted();
    // The poll saw some other change: the guide closes and the window comes forward.
    void stepGranted();

    Step currentStep() const { return m_currentStep; }
    void setCurrentStep(Step step) { m_currentStep = step; }
    // The window opened last, closed or not; none before the first show() and after a replaced window went.
    QWidget* window() const { return m_window; }
    PermissionGuide& guide() { return m_guide; }
    const Services& services() const { return m_services; }

private:
    void windowClosed();

    Services m_services;
    PermissionGuide m_guide;
    QPointer<QWidget> m_window;
    QMetaObject::Connection m_closeObserver;
    Step m_currentStep = Step::welcome;
    ScheduledCall m_recenter;
    ScheduledCall m_allSet;
};

}  // namespace vanto
