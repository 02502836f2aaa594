// The panel's key map: the panel's views handle no navigation or command keys themselves; every key press of the
// panel window passes here first and is either used (swallowed) or passed on to the focused widget, where the
// search field may type it. Command is Ctrl, Option is Alt, Control is Super.

#include "app/base/paste/Paster.h"
#include "app/base/preferences/AppSettings.h"
#include "app/gui/panel/PanelController.h"
#include "app/gui/views/search/SearchTextField.h"
#include "core/settings/ReturnShortcut.h"
#include "platform/Announcer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace vanto {

namespace {

constexpr Qt::KeyboardModifiers fourModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// X11 key codes of the digit row 1 to 9 (evdev + 8), whatever the layout puts on those keys.
constexpr quint32 digitOneScanCode = 10;
constexpr quint32 digitNineScanCode = 18;

// The stored modifier flags of a chord, for the Return chords of the settings.
std::uint64_t storedFlags(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= 1u << 17;
    if (modifiers & Qt::MetaModifier) flags |= 1u << 18;
    if (modifiers & Qt::AltModifier) flags |= 1u << 19;
    if (modifiers & Qt::ControlModifier) flags |= 1u << 20;
    return flags;
}

// The digit key 1 to 9 by its position on the keyboard (a layout may put other characters there), else 0.
int digitKey(const QKeyEvent& event) {
    const quint32 scan = event.nativeScanCode();
    if (scan != 0) return scan >= digitOneScanCode && scan <= digitNineScanCode ? int(scan - digitOneScanCode + 1) : 0;
    return event.key() >= Qt::Key_1 && event.key() <= Qt::Key_9 ? event.key() - Qt::Key_0 : 0;
}

}  // namespace

std::optional<Qt::KeyboardModifiers> PanelController::modifiersAfter(const QKeyEvent& event) {
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
        case Qt::Key_Shift:
            changed = Qt::ShiftModifier;
            break;
        case Qt::Key_Control:
            changed = Qt::ControlModifier;
            break;
        case Qt::Key_Alt:
            changed = Qt::AltModifier;
            break;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            changed = Qt::MetaModifier;
            break;
        case Qt::Key_CapsLock:
            break;
        default:
            return std::nullopt;
    }
    // Whether the event's own flags already count the key differs between sources: set or clear it here.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & fourModifiers;
    return event.type() == QEvent::KeyRelease ? modifiers & ~changed : modifiers | changed;
}

// A modifier held alone shows its hint; pressed together with a key, a click or another modifier, it no longer may
// until every modifier is up. Shift held alone over an image in Quick Look shows the image's text.
void PanelController::trackHeldKey(Qt::KeyboardModifiers modifiers, bool isFlagsChanged) {
    if (!m_model) return;
    PopoverModel& model = *m_model;
    modifiers &= fourModifiers;
    if (!isFlagsChanged) {
        if (modifiers != Qt::NoModifier || model.heldKey() || (QGuiApplication::keyboardModifiers() & fourModifiers))
            m_heldKeyUsed = true;
    } else if (modifiers == Qt::NoModifier) {
        m_heldKeyUsed = false;
    }
    std::optional<PopoverModel::HeldKey> candidate;
    if (modifiers == Qt::ControlModifier)
        candidate = PopoverModel::HeldKey::command;
    else if (modifiers == Qt::ShiftModifier && !isEditingSearchField() && !model.isQuickLookShown() &&
             !model.isMultiSelecting())
        candidate = PopoverModel::HeldKey::shift;
    const std::optional<PopoverModel::HeldKey> hint = isFlagsChanged && !m_heldKeyUsed ? candidate : std::nullopt;
    if (model.heldKey() != hint) model.setHeldKey(hint);

    bool peeking = false;
    if (isFlagsChanged && modifiers == Qt::ShiftModifier && model.isQuickLookShown())
        if (const std::optional<ClipItem> item = model.selectedItem()) peeking = Paster::imageText(*item).has_value();
    if (model.isPeekingImageText() != peeking) model.setIsPeekingImageText(peeking);
}

bool PanelController::isTyping(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event.text();
    if (text.isEmpty()) return false;
    for (const char32_t scalar : text.toUcs4()) {
        const QChar::Category category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format) return false;
        // Private-use function keys.
        if (scalar >= 0xF700 && scalar < 0xF900) return false;
    }
    return true;
}

bool PanelController::isCaretAtStartOfField() const {
    const QLineEdit* field = searchField();
    return isEditingSearchField() && field->cursorPosition() == 0 && !field->hasSelectedText();
}

bool PanelController::hasTextSelectionInField() const {
    return isEditingSearchField() && searchField()->hasSelectedText();
}

bool PanelController::handleKeyPress(const QKeyEvent& event) {
    if (!m_model) return false;
    // Keys after one that waits for a search keep their order.
    if (!m_waitingKeys.empty()) {
        m_waitingKeys.emplace_back(event.clone());
        return true;
    }
    const bool listening = m_services.platform.announcer.isListening();
    const auto snapshot = [this] {
        return std::tuple(m_model->currentSelection().selectedID, m_model->multiSelection().count(),
                          m_model->formatChoices());
    };
    PopoverModel* model = m_model.get();
    const auto before = listening ? std::optional(snapshot()) : std::nullopt;
    const KeyResult result = handleKey(event);
    if (result == KeyResult::waits) {
        m_waitingKeys.emplace_back(event.clone());
        return true;
    }
    if (result == KeyResult::passes) return false;
    if (before && m_model.get() == model && m_presenter.window() && snapshot() != *before &&
        (m_model->hasVisibleSelection() || m_model->isMultiSelecting()))
        if (const std::optional<QString> text = m_model->spokenSelection())
            m_services.platform.announcer.post(*text, Announcer::mediumPriority, m_presenter.window());
    return true;
}

void PanelController::runWaitingKeys() {
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(m_waitingKeys);
    m_waitingKeys.clear();
    for (std::size_t index = 0; index < keys.size(); ++index) {
        QWidget* window = m_presenter.window();
        if (!m_model || !window) return;
        const KeyResult result = handleKey(*keys[index]);
        if (result == KeyResult::waits) {
            // The rest waits again, behind this one.
            for (std::size_t rest = index; rest < keys.size(); ++rest) m_waitingKeys.push_back(std::move(keys[rest]));
            return;
        }
        if (result == KeyResult::passes) {
            QWidget* target = window->focusWidget() ? window->focusWidget() : window;
            m_replayingKey = true;
            QCoreApplication::sendEvent(target, keys[index].get());
            m_replayingKey = false;
        }
    }
}

PanelController::KeyResult PanelController::handleKey(const QKeyEvent& event) {
    PopoverModel& model = *m_model;
    if (m_composing) return KeyResult::passes;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & fourModifiers;
    const int key = event.key();
    const bool command = modifiers & Qt::ControlModifier;
    const bool option = modifiers & Qt::AltModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool none = modifiers == Qt::NoModifier;
    const bool editing = isEditingSearchField();
    const bool queryEmpty = model.query().empty();
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool isArrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const auto swallow = [](bool used) { return used ? KeyResult::swallows : KeyResult::passes; };

    // Keys that act on the selection act on the final results of a search still running.
    if (isArrow || isReturn || isTab || (command && !option) || (key == Qt::Key_Space && !editing)) {
        QPointer<PanelController> self(this);
        if (!model.settleSearch([self] {
                if (self) self->runWaitingKeys();
            }))
            return KeyResult::waits;
    }

    if (model.isShortcutOverlayShown() && !command) {
        model.setIsShortcutOverlayShown(false);
        if (!isTyping(event)) return KeyResult::swallows;
    }

    if (model.isShowingTagSuggestions()) {
        if (isReturn || isTab) {
            if (model.acceptTagSuggestion()) return KeyResult::swallows;
        } else if (key == Qt::Key_Escape) {
            model.suppressTagSuggestions();
            return KeyResult::swallows;
        } else if (key == Qt::Key_Down || key == Qt::Key_Up) {
            model.moveTagHighlight(key == Qt::Key_Down ? 1 : -1);
            return KeyResult::swallows;
        }
    }

    // Ctrl+Up/Down, and Home/End alone outside the search field, jump to an end of the list. In the field Home and
    // End move its caret, as in every Linux text field.
    const bool jumpKey = ((key == Qt::Key_Up || key == Qt::Key_Down) && command && !shift && !option) ||
                         ((key == Qt::Key_Home || key == Qt::Key_End) && none && !editing);
    if (jumpKey) {
        const bool last = key == Qt::Key_Down || key == Qt::Key_End;
        if (!editing) {
            model.jumpToEnd(last);
        } else if (!queryEmpty || last) {
            focusList();
            model.jumpToEnd(last);
        }
        return KeyResult::swallows;
    }
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && none) {
        if (editing) focusList();
        model.movePage(key == Qt::Key_PageDown);
        return KeyResult::swallows;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && modifiers == Qt::ShiftModifier) {
        model.extendSelection(key == Qt::Key_Down ? 1 : -1);
        if (editing) focusList();
        return KeyResult::swallows;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && none) {
        const int by = key == Qt::Key_Down ? 1 : -1;
        if (model.isMultiSelecting() && model.barFocus() == SelectionBarControl::format) {
            model.stepSelectionFormat(by);
        } else if (editing && queryEmpty) {
            model.clearMultiSelection();
            if (by > 0) {
                focusList();
                model.enterListFromSearch();
            }
        } else if (editing) {
            model.clearMultiSelection();
            model.moveSelection(by);
        } else {
            model.clearMultiSelection();
            if (by < 0 && model.isAtTopOfList()) {
                focusSearchField();
            } else {
                model.moveSelection(by);
            }
        }
        return KeyResult::swallows;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int by = key == Qt::Key_Right ? 1 : -1;
        if (modifiers == Qt::ShiftModifier)
            return editing && !queryEmpty ? KeyResult::passes : swallow(model.extendSelectionHorizontally(by));
        if (none) {
            if (editing && !queryEmpty) return KeyResult::passes;
            if (model.isMultiSelecting()) {
                model.moveBarFocus(by);
                return KeyResult::swallows;
            }
            model.clearMultiSelection();
            return swallow(model.stepHorizontally(by));
        }
    }
    if (isReturn) {
        if (none && model.isMultiSelecting()) {
            model.pressBarFocus();
        } else if (const auto chord = ReturnShortcuts::fromFlags(storedFlags(modifiers))) {
            if (const auto action = m_services.settings.pasteAction(*chord)) model.activateSelection(*action);
        }
        return KeyResult::swallows;
    }
    // Shift+Tab arrives as Backtab.
    if (isTab && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        model.advanceFocusArea(key == Qt::Key_Tab && !shift);
        return KeyResult::swallows;
    }
    if (key == Qt::Key_Space && none && !editing) {
        if (model.isMultiSelecting()) {
            m_beeper.beep();
        } else if (model.hasVisibleSelection()) {
            model.toggleQuickLook();
        }
        return KeyResult::swallows;
    }
    if (key == Qt::Key_Escape) {
        if (!model.escape()) closePopover(QStringLiteral("esc"));
        return KeyResult::swallows;
    }
    // Backspace deletes backwards, Delete forwards.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!editing) {
            if (modifiers & (Qt::MetaModifier | Qt::AltModifier)) return KeyResult::passes;
            model.deleteSelection();
            return KeyResult::swallows;
        }
        if (command) {
            model.clearSearch();
            return KeyResult::swallows;
        }
        if (key == Qt::Key_Backspace && isCaretAtStartOfField()) return swallow(model.removeLastToken());
        return KeyResult::passes;
    }

    if (!command) {
        if (isTyping(event)) {
            if (model.isQuickLookShown()) model.setIsQuickLookShown(false);
            if (!editing) focusSearchField();
        }
        return KeyResult::passes;
    }
    return handleCommandKey(event, editing, queryEmpty);
}

PanelController::KeyResult PanelController::handleCommandKey(const QKeyEvent& event, bool editing, bool queryEmpty) {
    PopoverModel& model = *m_model;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & fourModifiers;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool option = modifiers & Qt::AltModifier;
    const bool control = modifiers & Qt::MetaModifier;
    const auto swallow = [](bool used) { return used ? KeyResult::swallows : KeyResult::passes; };

    if (const int digit = digitKey(event)) {
        if (shift || control || option) return KeyResult::passes;
        model.quickPaste(digit);
        return KeyResult::swallows;
    }
    switch (event.key()) {
        case Qt::Key_Z:
            return shift ? KeyResult::passes : swallow(model.undoDelete());
        case Qt::Key_Comma:
            openSettings();
            return KeyResult::swallows;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            if (option) return KeyResult::passes;
            model.toggleShortcutOverlay();
            return KeyResult::swallows;
        case Qt::Key_F:
            focusSearchField();
            return KeyResult::swallows;
        case Qt::Key_W:
            closePopover(QStringLiteral("action"));
            return KeyResult::swallows;
        case Qt::Key_A:
            if (shift || option) return KeyResult::passes;
            if (editing && !queryEmpty) return KeyResult::passes;
            model.selectAll();
            if (editing) focusList();
            return KeyResult::swallows;
        case Qt::Key_O:
            return shift || option ? KeyResult::passes : swallow(model.openSelection());
        case Qt::Key_R:
            return shift || option ? KeyResult::passes : swallow(model.revealSelection());
        case Qt::Key_C:
            if (editing && hasTextSelectionInField()) return KeyResult::passes;
            return swallow(model.copySelection());
        default:
            return KeyResult::passes;
    }
}

// Ctrl chords the search field would take as its own shortcuts (select all, copy, undo) reach the key map first.
bool PanelController::overridesShortcut(const QKeyEvent& event) const {
    return m_model && (event.modifiers() & Qt::ControlModifier);
}

}  // namespace vanto
