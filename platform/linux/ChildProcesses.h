#pragma once

#include <QString>
#include <QStringList>

class QProcess;
class QUrl;

namespace vanto::ChildProcesses {

// Vanto lowers limits of its own that the programs it starts must not inherit (the core size: a core file of Vanto
// would hold protected values; a crash of the user's file opener or browser may keep its core as usual). Every
// program it starts gets back the limits Vanto found at start, set in the child just before the program runs.

// Remembers the limits as they are now; called once at start, before Vanto changes them and before any thread runs.
void rememberLimits();
// Sets `process` to restore the remembered limits in its child.
void prepare(QProcess& process);
// Starts the program (a path, or a name looked up in PATH) in a session of its own, not as Vanto's child, with the
// remembered limits; false when there is no such program or it could not be started.
bool startDetached(const QString& program, const QStringList& arguments);
// Opens the URL with the desktop's default handler: xdg-open, which also asks the portal in a sandbox. Without
// xdg-open, through Qt's own search for a handler, whose child keeps Vanto's limits.
bool openUrl(const QUrl& url);

}  // namespace vanto::ChildProcesses
