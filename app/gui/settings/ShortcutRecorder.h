#pragma once

#include "core/settings/HotKey.h"

#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QKeyEvent;

namespace vanto {

class AppSettings;
class Beeper;
class KeyboardLayout;

// The button that shows the global hot key and, clicked, records the next combination typed anywhere in the
// application: while recording every key press is taken from the application and none reaches a field, menu or
// window. A combination without Ctrl, Alt or Super beeps and recording goes on; a reserved one is refused; an
// accepted one is stored and handed to `didChange`. Recording ends on Escape, on any decision, on a second click
// and whenever the button is hidden (its tab left, its window closed). Main thread only.
class ShortcutRecorder : public QPushButton {
    Q_OBJECT

public:
    // Runs right after the new hot key was stored, with the one it replaced; answers a problem text, or none when
    // all is well.
    using DidChange = std::function<std::optional<QString>(const HotKey& previous)>;

    // `settings` and `keyboardLayout` must outlive the recorder.
    ShortcutRecorder(AppSettings& settings, KeyboardLayout& keyboardLayout, DidChange didChange,
                     QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    // The combinations the desktop and most applications use, by what the key types in the current layout (the
    // layout's character without modifiers; the match of modifiers is exact): Ctrl with Tab or Space; Ctrl with
    // a, c, v, x, z, q, w, h, m, n, o, p, s, f or ","; Ctrl+Shift with z, 3, 4, 5, and with v and c, the
    // terminals' paste and copy keys.
    static bool isReserved(std::uint32_t keyCode, std::uint64_t modifiers, std::string_view character);
    // The stored modifier flags of Qt's modifiers: Ctrl is command, Alt option, Super (Meta) control.
    static std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers);

    // The system beep unless a test counts them; `beeper` must outlive the recorder.
    void setBeeper(Beeper& beeper) { m_beeper = &beeper; }

    bool isRecording() const { return m_isRecording; }
    void start();
    // One typed combination while recording, in stored key code and flags.
    void record(std::uint32_t keyCode, std::uint64_t modifiers);
    void stop();

signals:
    // The problem text under the row: set by a refused or unregistered combination, cleared when recording starts.
    void problemChanged(const std::optional<QString>& problem);
    // Recording began or ended, whichever way.
    void recordingChanged(bool isRecording);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void recordKeyPress(const QKeyEvent& event);
    void showHotKey();
    QString displayString(const HotKey& hotKey) const;

    AppSettings& m_settings;
    KeyboardLayout& m_keyboardLayout;
    DidChange m_didChange;
    Beeper* m_beeper;
    bool m_isRecording = false;
};

}  // namespace vanto
