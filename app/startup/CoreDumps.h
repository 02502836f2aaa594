#pragma once

namespace vanto::CoreDumps {

// Keeps a crash of this process from leaving a core file: protected values and the history key live in its memory,
// and a core file or a crash collector would keep them on disk. Everything else stays debuggable: a debugger may
// still attach, and /proc shows the process as before; the programs it starts get the limit it found back
// (ChildProcesses). False when the limit could not be set.
bool turnOff();

}  // namespace vanto::CoreDumps
