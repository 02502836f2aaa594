#pragma once

#include "core/support/Date.h"

#include <QString>

namespace vanto {

// What the intents of the bus service and the command line reach in the running application (the application
// delegate). Main thread only.
class IntentTarget {
public:
    virtual ~IntentTarget() = default;

    // Shows the history panel, which brings the launcher's activation token (none when empty).
    virtual void openFromIntent(const QString& activationToken) = 0;
    // Pauses capture until the date and shows the paused icon.
    virtual void pauseCapture(Date until) = 0;
    // Ends a pause; whether capture was paused (a pause whose end has passed counts as none).
    virtual bool resumeCapture() = 0;
};

}  // namespace vanto
