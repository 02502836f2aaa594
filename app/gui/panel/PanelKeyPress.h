#pragma once

#include <QKeyEvent>

namespace vanto {

// One key press of the panel as each handler of its key map reads it. It is taken once, before any handler acts,
// so every handler judges the key by the panel as it was when the key came. Command is Ctrl, Option is Alt,
// Control is Super.
struct PanelKeyPress {
    // The modifiers the panel's keys read.
    static constexpr Qt::KeyboardModifiers fourModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

    const QKeyEvent& event;
    // Shift, Ctrl, Alt and Super only.
    Qt::KeyboardModifiers modifiers;
    // The search field has the keyboard focus.
    bool editing = false;
    bool queryEmpty = false;

    int key() const { return event.key(); }
    // Each held, alone or with others.
    bool command() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool option() const { return modifiers.testFlag(Qt::AltModifier); }
    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool control() const { return modifiers.testFlag(Qt::MetaModifier); }
    // None of the four held.
    bool none() const { return modifiers == Qt::NoModifier; }

    bool isReturn() const { return key() == Qt::Key_Return || key() == Qt::Key_Enter; }
    // Shift+Tab arrives as Backtab.
    bool isTab() const { return key() == Qt::Key_Tab || key() == Qt::Key_Backtab; }
    bool isUpOrDown() const { return key() == Qt::Key_Up || key() == Qt::Key_Down; }
    bool isLeftOrRight() const { return key() == Qt::Key_Left || key() == Qt::Key_Right; }
};

}  // namespace vanto
