#pragma once

#include "platform/DesktopPreferences.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace vanto {

// Preferences as the freedesktop settings portal publishes them ("org.freedesktop.appearance" color-scheme and
// contrast, "org.gnome.desktop.interface" enable-animations), read without waiting and followed through its
// SettingChanged signal. Without a colour-scheme preference the application palette decides: a dark window
// colour means dark. Reduced transparency means that no compositing manager owns _NET_WM_CM_S<screen>, watched
// on an X connection of its own; without a display there is none.
class LinuxDesktopPreferences : public DesktopPreferences {
    Q_OBJECT

public:
    explicit LinuxDesktopPreferences(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~LinuxDesktopPreferences() override;

    bool isDark() const override;
    bool increasedContrast() const override { return m_contrast == 1; }
    bool reducedMotion() const override { return m_animations == false; }
    bool reducedTransparency() const override { return !m_hasCompositor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    struct State {
        bool isDark = false;
        bool increasedContrast = false;
        bool reducedMotion = false;
        bool reducedTransparency = false;
    };
    State state() const;
    // Applies a change and emits the signals of what it really changed.
    void change(const std::function<void()>& apply);

    void read(const QString& group, const QString& key, bool oldMethod = false);
    void apply(const QString& group, const QString& key, const QVariant& value);

    void watchCompositor();
    bool compositorOwnerExists();
    void drainEvents();

    QDBusConnection m_bus;
    // The portal's values: 0 no preference, 1 dark or high contrast, 2 light.
    std::uint32_t m_colorScheme = 0;
    std::uint32_t m_contrast = 0;
    std::optional<bool> m_animations;
    bool m_paletteIsDark = false;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_window = 0;
    std::uint32_t m_compositorAtom = 0;
    int m_xfixesEventBase = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_hasCompositor = false;
};

}  // namespace vanto
