#pragma once

#include "platform/HotKeyCenter.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <optional>

namespace vanto {

// The global hot key as passive key grabs on the root windows, made through Qt's X11 connection; key presses
// arrive through a native event filter. Needs a QGuiApplication on the xcb platform. In a Wayland session every
// registration fails: a root grab would fire only over XWayland's windows.
class X11HotKeyCenter : public HotKeyCenter, private QAbstractNativeEventFilter {
public:
    X11HotKeyCenter();
    ~X11HotKeyCenter() override;

    using HotKeyCenter::registerHotKey;
    bool registerHotKey(const HotKey& hotKey, Action action) override;
    void unregister() override;
    Route route() override;
    QString customShortcutSettings() override;

private:
    struct Grab {
        std::uint8_t keyCode;
        std::uint16_t modifiers;
        // The variants grabbed with NumLock and CapsLock on, which X11 matches exactly.
        std::uint16_t ignoredModifiers;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Action m_action;
    std::optional<Grab> m_grab;
    bool m_filterInstalled = false;
    // A held key repeats its presses; only the first one calls the action. The server repeats a held key as a
    // release and a press with the same time stamp, so a press at the time of the last release is no new press.
    bool m_isDown = false;
    std::optional<std::uint32_t> m_releaseTime;
    // The action runs from the event loop rather than inside Qt's event dispatch.
    QObject m_context;
};

}  // namespace vanto
