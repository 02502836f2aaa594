#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vanto {

// The uninstaller's warnings: the question before it starts and, at its end, what is left to remove. Each returns
// at once; the answer comes from the event loop. Main thread only.
namespace UninstallAlerts {

// Asks first, in a warning whose "Uninstall" button never answers Return ("Cancel" does), on `window` (modal to
// it) or, without one, modal to the whole application; starts `uninstall` from the event loop when confirmed.
// `consequences` is its explanation (Uninstaller::confirmationText).
void confirmAndUninstall(QWidget* window, const QString& consequences, std::function<void()> uninstall);

// "Vanto’s data was removed", explained by `whatIsLeft`, modal to the whole application and brought forward; its
// "Show in Files" (the default) answers true, "Quit" false. Uninstaller::Services::showWhatIsLeft.
void showWhatIsLeft(const QString& whatIsLeft, std::function<void(bool showInFiles)> answered);

}  // namespace UninstallAlerts
}  // namespace vanto
