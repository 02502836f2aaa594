#pragma once

#include "app/startup/CommandLine.h"

#include <optional>

class QTextStream;

namespace vanto {

class ApplicationBus;

// The `vanto` program: reads the command line, hands a command to the Vanto that already runs in the session, or
// becomes the running one.
namespace Launcher {

// The whole program; its exit status.
int main(int argc, char* argv[]);

// Hands the command to the running Vanto and prints its answer: 0 once answered, 1 when no Vanto runs, the call
// fails, or the running one could not do it (the selection was not added). A plain start asks it to come forward.
// The window that either shows brings `activationToken`, the launcher's.
int forward(const CommandLine& commandLine, ApplicationBus& bus, QTextStream& out, QTextStream& err,
            const QString& activationToken = {});

// The same, but none, with nothing printed, when no Vanto runs.
std::optional<int> handOver(const CommandLine& commandLine, ApplicationBus& bus, QTextStream& out, QTextStream& err,
                            const QString& activationToken = {});

// The activation token the launcher handed this process: XDG_ACTIVATION_TOKEN, taken out of the environment (it is
// ours to hand to one window, not the programs Vanto starts), else DESKTOP_STARTUP_ID (which Qt takes out).
QString takeActivationToken();

// Whether a desktop session is there to show Vanto in.
bool hasDesktopSession();

}  // namespace Launcher
}  // namespace vanto
