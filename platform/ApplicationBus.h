#pragma once

#include <QString>
#include <QStringList>

namespace vanto {

// The session's one running Vanto: the claim on the application's bus name that makes a process the running one,
// and the calls a later start makes to it. Claiming happens before anything else is built; the calls are made
// by a short-lived command-line process and may block up to their deadline.
class ApplicationBus {
public:
    enum class Claim {
        // This process is now the running one.
        owned,
        // Another process is.
        taken,
        // No session bus: nothing can tell whether another one runs.
        unavailable,
    };

    struct Reply {
        enum class Status {
            answered,
            // No Vanto runs in this session.
            notRunning,
            // The call failed; `text` says why.
            failed,
        };
        Status status = Status::failed;
        QString text;
    };

    virtual ~ApplicationBus() = default;

    virtual Claim claimName() = 0;
    // A method of the running instance's own interface, with text arguments; its text answer, if any.
    virtual Reply call(const QString& method, const QStringList& arguments) = 0;
    // Asks the running instance to come forward, as opening the application again does
    // (org.freedesktop.Application's Activate), handing it the launcher's activation token (none when empty).
    virtual Reply activate(const QString& activationToken) = 0;
    // Runs an action of the desktop entry in the running instance ("open"), with the launcher's activation token.
    virtual Reply activateAction(const QString& name, const QString& activationToken) = 0;
};

}  // namespace vanto
