#pragma once

#include <QString>

#include <functional>

class QMessageBox;

namespace vanto {

// Asks before something that cannot be undone: a warning whose first button does it, and which Return never
// presses, and "Cancel", the default for Return and Escape. The alert is modal to the active window of the
// application, or to the whole application when none is active; it does not wait. Main thread only.
namespace DestructiveAlert {

// Opens the alert and runs `action` only when its first button is chosen. Returns the open alert (deleted when
// it closes).
QMessageBox* confirm(const QString& title, const QString& message, const QString& button, std::function<void()> action);

}  // namespace DestructiveAlert
}  // namespace vanto
