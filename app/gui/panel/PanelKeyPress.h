#pragma once

#include <QtCore/qnamespace.h>

class QKeyEvent;

namespace vanto {

// One key press of the panel as each handler of its key map reads it. It is taken once, before any handler acts,
// so every handler judges the key by the panel as it was when the key came. Command is Ctrl, Option is Alt,
// Control is Super.
struct PanelKeyPress {
    const QKeyEvent& event;
    int key = 0;
    // Shift, Ctrl, Alt and Super only.
    Qt::KeyboardModifiers modifiers;
    // Each held, alone or with others.
    bool command = false;
    bool option = false;
    bool shift = false;
    bool control = false;
    // None of the four held.
    bool none = false;
    // The search field has the keyboard focus.
    bool editing = false;
    bool queryEmpty = false;

    bool isReturn() const { return key == Qt::Key_Return || key == Qt::Key_Enter; }
    // Shift+Tab arrives as Backtab.
    bool isTab() const { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }
    bool isUpOrDown() const { return key == Qt::Key_Up || key == Qt::Key_Down; }
    bool isLeftOrRight() const { return key == Qt::Key_Left || key == Qt::Key_Right; }
};

}  // namespace vanto
