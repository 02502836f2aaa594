// The panel's key map: the panel's views handle no navigation or command keys themselves; every key press of the
// panel window passes here first and is either used (swallowed) or passed on to the focused widget, where the
// search field may type it. Command is Ctrl, Option is Alt, Control is Super.

#include "app/base/paste/Paster.h"
#include "app/base/preferences/AppSettings.h"
#include "app/gui/panel/PanelController.h"
#include "app/gui/panel/PanelKeyPress.h"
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

// Each family of keys has its handler; they are asked in this order, and the first that decides the key wins. The
// order matters where families overlap: a running search settles before any key acts on the selection, the shortcut
// overlay and the tag suggestions take their keys before the list does, and typing comes after every named key.
PanelController::KeyResult PanelController::handleKey(const QKeyEvent& event) {
    if (m_composing) return KeyResult::passes;
    const PanelKeyPress press{.event = event,
                              .modifiers = event.modifiers() & fourModifiers,
                              .editing = isEditingSearchField(),
                              .queryEmpty = m_model->query().empty()};
    static constexpr KeyHandler handlers[] = {
        &PanelController::settleSearchFirst,    // arrows, Return, Tab, Space in the list, Ctrl without Alt
        &PanelController::hideShortcutOverlay,  // any key but a Ctrl chord
        &PanelController::steerTagSuggestions,  // Return, Tab, Escape, Up, Down
        &PanelController::jumpToListEnd,        // Ctrl+Up, Ctrl+Down, Home, End
        &PanelController::moveByPage,           // Page Up, Page Down
        &PanelController::moveVertically,       // Up, Down
        &PanelController::moveHorizontally,     // Left, Right
        &PanelController::pressReturn,          // Return, Enter
        &PanelController::moveFocusArea,        // Tab, Shift+Tab
        &PanelController::pressSpace,           // Space
        &PanelController::pressEscape,          // Escape
        &PanelController::deleteRowsOrText,     // Backspace, Delete
        &PanelController::typeIntoSearch,       // every other key without Ctrl
    };
    for (const KeyHandler handler : handlers)
        if (const std::optional<KeyResult> result = (this->*handler)(press)) return *result;
    return runCommandShortcut(press);
}

// Keys that act on the selection act on the final results of a search still running: they wait for it.
std::optional<PanelController::KeyResult> PanelController::settleSearchFirst(const PanelKeyPress& press) {
    const bool actsOnSelection = press.isUpOrDown() || press.isLeftOrRight() || press.isReturn() || press.isTab() ||
                                 (press.command() && !press.option()) ||
                                 (press.key() == Qt::Key_Space && !press.editing);
    if (!actsOnSelection) return std::nullopt;
    QPointer<PanelController> self(this);
    if (m_model->settleSearch([self] {
            if (self) self->runWaitingKeys();
        }))
        return std::nullopt;
    return KeyResult::waits;
}

// Any key but a Ctrl chord closes the shortcut overlay; a typed character goes on to the search.
std::optional<PanelController::KeyResult> PanelController::hideShortcutOverlay(const PanelKeyPress& press) {
    if (!m_model->isShortcutOverlayShown() || press.command()) return std::nullopt;
    m_model->setIsShortcutOverlayShown(false);
    if (isTyping(press.event)) return std::nullopt;
    return KeyResult::swallows;
}

// A Return or Tab that finds no suggestion to accept goes on to its own handler.
std::optional<PanelController::KeyResult> PanelController::steerTagSuggestions(const PanelKeyPress& press) {
    PopoverModel& model = *m_model;
    if (!model.isShowingTagSuggestions()) return std::nullopt;
    if (press.isReturn() || press.isTab()) {
        if (model.acceptTagSuggestion()) return KeyResult::swallows;
        return std::nullopt;
    }
    if (press.key() == Qt::Key_Escape) {
        model.suppressTagSuggestions();
        return KeyResult::swallows;
    }
    if (press.isUpOrDown()) {
        model.moveTagHighlight(press.key() == Qt::Key_Down ? 1 : -1);
        return KeyResult::swallows;
    }
    return std::nullopt;
}

// Ctrl+Up/Down, and Home/End alone outside the search field, jump to an end of the list. In the field Home and
// End move its caret, as in every Linux text field.
std::optional<PanelController::KeyResult> PanelController::jumpToListEnd(const PanelKeyPress& press) {
    const bool commandArrow = press.isUpOrDown() && press.command() && !press.shift() && !press.option();
    const bool homeOrEnd =
        (press.key() == Qt::Key_Home || press.key() == Qt::Key_End) && press.none() && !press.editing;
    if (!commandArrow && !homeOrEnd) return std::nullopt;
    const bool last = press.key() == Qt::Key_Down || press.key() == Qt::Key_End;
    if (!press.editing) {
        m_model->jumpToEnd(last);
    } else if (!press.queryEmpty || last) {
        focusList();
        m_model->jumpToEnd(last);
    }
    return KeyResult::swallows;
}

std::optional<PanelController::KeyResult> PanelController::moveByPage(const PanelKeyPress& press) {
    if ((press.key() != Qt::Key_PageUp && press.key() != Qt::Key_PageDown) || !press.none()) return std::nullopt;
    if (press.editing) focusList();
    m_model->movePage(press.key() == Qt::Key_PageDown);
    return KeyResult::swallows;
}

std::optional<PanelController::KeyResult> PanelController::moveVertically(const PanelKeyPress& press) {
    if (!press.isUpOrDown()) return std::nullopt;
    PopoverModel& model = *m_model;
    const int by = press.key() == Qt::Key_Down ? 1 : -1;
    if (press.modifiers == Qt::ShiftModifier) {
        model.extendSelection(by);
        if (press.editing) focusList();
        return KeyResult::swallows;
    }
    if (!press.none()) return std::nullopt;
    if (model.isMultiSelecting() && model.barFocus() == SelectionBarControl::format) {
        model.stepSelectionFormat(by);
    } else if (press.editing && press.queryEmpty) {
        model.clearMultiSelection();
        if (by > 0) {
            focusList();
            model.enterListFromSearch();
        }
    } else if (press.editing) {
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

// In a typed search Left and Right belong to the field's caret.
std::optional<PanelController::KeyResult> PanelController::moveHorizontally(const PanelKeyPress& press) {
    if (!press.isLeftOrRight()) return std::nullopt;
    PopoverModel& model = *m_model;
    const int by = press.key() == Qt::Key_Right ? 1 : -1;
    const bool inTypedSearch = press.editing && !press.queryEmpty;
    if (press.modifiers == Qt::ShiftModifier)
        return inTypedSearch ? KeyResult::passes : swallowsIf(model.extendSelectionHorizontally(by));
    if (!press.none()) return std::nullopt;
    if (inTypedSearch) return KeyResult::passes;
    if (model.isMultiSelecting()) {
        model.moveBarFocus(by);
        return KeyResult::swallows;
    }
    model.clearMultiSelection();
    return swallowsIf(model.stepHorizontally(by));
}

std::optional<PanelController::KeyResult> PanelController::pressReturn(const PanelKeyPress& press) {
    if (!press.isReturn()) return std::nullopt;
    if (press.none() && m_model->isMultiSelecting()) {
        m_model->pressBarFocus();
    } else if (const auto chord = ReturnShortcuts::fromFlags(storedFlags(press.modifiers))) {
        if (const auto action = m_services.settings.pasteAction(*chord)) m_model->activateSelection(*action);
    }
    return KeyResult::swallows;
}

std::optional<PanelController::KeyResult> PanelController::moveFocusArea(const PanelKeyPress& press) {
    if (!press.isTab() || press.command() || press.option() || press.control()) return std::nullopt;
    m_model->advanceFocusArea(press.key() == Qt::Key_Tab && !press.shift());
    return KeyResult::swallows;
}

std::optional<PanelController::KeyResult> PanelController::pressSpace(const PanelKeyPress& press) {
    if (press.key() != Qt::Key_Space || !press.none() || press.editing) return std::nullopt;
    if (m_model->isMultiSelecting()) {
        m_beeper.beep();
    } else if (m_model->hasVisibleSelection()) {
        m_model->toggleQuickLook();
    }
    return KeyResult::swallows;
}

std::optional<PanelController::KeyResult> PanelController::pressEscape(const PanelKeyPress& press) {
    if (press.key() != Qt::Key_Escape) return std::nullopt;
    if (!m_model->escape()) closePopover(QStringLiteral("esc"));
    return KeyResult::swallows;
}

// Backspace deletes backwards, Delete forwards: rows in the list, text in the field.
std::optional<PanelController::KeyResult> PanelController::deleteRowsOrText(const PanelKeyPress& press) {
    if (press.key() != Qt::Key_Backspace && press.key() != Qt::Key_Delete) return std::nullopt;
    if (!press.editing) {
        if (press.option() || press.control()) return KeyResult::passes;
        m_model->deleteSelection();
        return KeyResult::swallows;
    }
    if (press.command()) {
        m_model->clearSearch();
        return KeyResult::swallows;
    }
    if (press.key() == Qt::Key_Backspace && isCaretAtStartOfField()) return swallowsIf(m_model->removeLastToken());
    return KeyResult::passes;
}

// Every other key without Ctrl goes on to the focused widget; a typed character first takes the focus to the field.
std::optional<PanelController::KeyResult> PanelController::typeIntoSearch(const PanelKeyPress& press) {
    if (press.command()) return std::nullopt;
    if (isTyping(press.event)) {
        if (m_model->isQuickLookShown()) m_model->setIsQuickLookShown(false);
        if (!press.editing) focusSearchField();
    }
    return KeyResult::passes;
}

PanelController::KeyResult PanelController::runCommandShortcut(const PanelKeyPress& press) {
    PopoverModel& model = *m_model;

    if (const int digit = digitKey(press.event)) {
        if (press.shift() || press.control() || press.option()) return KeyResult::passes;
        model.quickPaste(digit);
        return KeyResult::swallows;
    }
    switch (press.key()) {
        case Qt::Key_Z:
            return press.shift() ? KeyResult::passes : swallowsIf(model.undoDelete());
        case Qt::Key_Comma:
            openSettings();
            return KeyResult::swallows;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            if (press.option()) return KeyResult::passes;
            model.toggleShortcutOverlay();
            return KeyResult::swallows;
        case Qt::Key_F:
            focusSearchField();
            return KeyResult::swallows;
        case Qt::Key_W:
            closePopover(QStringLiteral("action"));
            return KeyResult::swallows;
        case Qt::Key_A:
            if (press.shift() || press.option()) return KeyResult::passes;
            if (press.editing && !press.queryEmpty) return KeyResult::passes;
            model.selectAll();
            if (press.editing) focusList();
            return KeyResult::swallows;
        case Qt::Key_O:
            return press.shift() || press.option() ? KeyResult::passes : swallowsIf(model.openSelection());
        case Qt::Key_R:
            return press.shift() || press.option() ? KeyResult::passes : swallowsIf(model.revealSelection());
        case Qt::Key_C:
            if (press.editing && hasTextSelectionInField()) return KeyResult::passes;
            return swallowsIf(model.copySelection());
        default:
            return KeyResult::passes;
    }
}

// Ctrl chords the search field would take as its own shortcuts (select all, copy, undo) reach the key map first.
bool PanelController::overridesShortcut(const QKeyEvent& event) const {
    return m_model && (event.modifiers() & Qt::ControlModifier);
}

}  // namespace vanto
