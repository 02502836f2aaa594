#include "app/gui/settings/ShortcutRecorder.h"

#include "app/base/preferences/AppSettings.h"
#include "app/base/words/Announcement.h"
#include "app/base/words/Texts.h"
#include "app/gui/alerts/SystemBeeper.h"
#include "core/settings/ModifierFlags.h"
#include "core/settings/SpokenKeys.h"
#include "core/text/Text.h"
#include "platform/KeyboardLayout.h"
#include "platform/linux/KeyCodeTable.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace vanto {

namespace {

constexpr std::uint32_t escapeKeyCode = 53;
constexpr std::uint32_t tabKeyCode = 48;
constexpr std::uint32_t spaceKeyCode = 49;
constexpr int recorderMinimumWidth = 90;

// Presses of modifier keys alone are no combination: they are taken while recording but not recorded.
bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

Beeper& systemBeeper() {
    static SystemBeeper beeper;
    return beeper;
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(AppSettings& settings, KeyboardLayout& keyboardLayout, DidChange didChange,
                                   QWidget* parent)
    : QPushButton(parent),
      m_settings(settings),
      m_keyboardLayout(keyboardLayout),
      m_didChange(std::move(didChange)),
      m_beeper(&systemBeeper()) {
    setMinimumWidth(recorderMinimumWidth);
    setAccessibleName(localized("Shortcut to open Vanto"));
    connect(this, &QPushButton::clicked, this, [this] { m_isRecording ? stop() : start(); });
    connect(&m_settings, &AppSettings::hotKeyChanged, this, &ShortcutRecorder::showHotKey);
    showHotKey();
}

ShortcutRecorder::~ShortcutRecorder() {
    stop();
}

bool ShortcutRecorder::isReserved(std::uint32_t keyCode, std::uint64_t modifiers, std::string_view character) {
    using namespace ModifierFlags;
    const std::uint64_t flags = modifiers & ModifierFlags::mask;
    const std::string key = Text::lowercased(character);
    const auto oneOf = [&](std::initializer_list<std::string_view> keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    if (flags == command) {
        if (keyCode == tabKeyCode || keyCode == spaceKeyCode) return true;
        return oneOf({"a", "c", "v", "x", "z", "q", "w", "h", "m", "n", "o", "p", "s", "f", ","});
    }
    if (flags == (shift | command)) return oneOf({"z", "3", "4", "5", "v", "c"});
    return false;
}

std::uint64_t ShortcutRecorder::modifierFlags(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= ModifierFlags::shift;
    if (modifiers & Qt::ControlModifier) flags |= ModifierFlags::command;
    if (modifiers & Qt::AltModifier) flags |= ModifierFlags::option;
    if (modifiers & Qt::MetaModifier) flags |= ModifierFlags::control;
    return flags;
}

void ShortcutRecorder::start() {
    if (m_isRecording) return;
    m_isRecording = true;
    emit problemChanged(std::nullopt);
    Announcement::post(localized("Type the new shortcut. Escape cancels."), Announcer::mediumPriority);
    qApp->installEventFilter(this);
    showHotKey();
    emit recordingChanged(true);
}

void ShortcutRecorder::record(std::uint32_t keyCode, std::uint64_t modifiers) {
    using namespace ModifierFlags;
    modifiers &= ModifierFlags::mask;
    if (keyCode == escapeKeyCode) {
        stop();
        return;
    }
    if ((modifiers & (control | option | command)) == 0) {
        m_beeper->beep();
        return;
    }
    const HotKey candidate(keyCode, modifiers);
    if (isReserved(keyCode, modifiers, m_keyboardLayout.character(keyCode, false))) {
        const QString problem = localizedFormat("%@ is used by the system or most apps. Choose a different shortcut.",
                                                {displayString(candidate).toStdString()});
        emit problemChanged(problem);
        Announcement::post(problem, Announcer::highPriority);
        m_beeper->beep();
        stop();
        return;
    }
    const HotKey previous = m_settings.hotKey();
    m_settings.setHotKey(candidate);
    const std::optional<QString> problem = m_didChange ? m_didChange(previous) : std::nullopt;
    emit problemChanged(problem);
    stop();
    if (problem) {
        Announcement::post(*problem, Announcer::highPriority);
    } else {
        const std::string spoken = SpokenKeys::text(displayString(candidate).toStdString());
        Announcement::post(localizedFormat("Shortcut set to %@", {spoken}), Announcer::mediumPriority);
    }
}

void ShortcutRecorder::stop() {
    if (!m_isRecording) return;
    qApp->removeEventFilter(this);
    m_isRecording = false;
    showHotKey();
    emit recordingChanged(false);
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!m_isRecording) return QPushButton::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepted, no shortcut or menu key runs; the press that follows is taken below.
            event->accept();
            return true;
        case QEvent::KeyPress:
            // Accepted too, or the press would travel on to the parents and be recorded again.
            event->accept();
            recordKeyPress(*static_cast<QKeyEvent*>(event));
            return true;
        default:
            return QPushButton::eventFilter(watched, event);
    }
}

void ShortcutRecorder::recordKeyPress(const QKeyEvent& event) {
    if (isModifierKey(event.key())) return;
    const quint32 x11KeyCode = event.nativeScanCode();
    const auto keyCode =
        x11KeyCode <= 0xFF ? KeyCodeTable::keyCode(static_cast<std::uint8_t>(x11KeyCode)) : std::nullopt;
    // A key the table does not name cannot be stored.
    if (!keyCode) {
        m_beeper->beep();
        return;
    }
    record(*keyCode, modifierFlags(event.modifiers()));
}

void ShortcutRecorder::hideEvent(QHideEvent* event) {
    stop();
    QPushButton::hideEvent(event);
}

void ShortcutRecorder::showHotKey() {
    if (m_isRecording) {
        setText(localized("Type Shortcut…"));
        setAccessibleDescription(localized("Recording"));
        return;
    }
    const QString shown = displayString(m_settings.hotKey());
    setText(shown);
    setAccessibleDescription(QString::fromStdString(SpokenKeys::text(shown.toStdString())));
}

QString ShortcutRecorder::displayString(const HotKey& hotKey) const {
    return QString::fromStdString(hotKey.displayString(m_keyboardLayout.character(hotKey.keyCode, false)));
}

}  // namespace vanto
