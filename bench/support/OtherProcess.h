#pragma once

#include <time.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace vanto::bench {

// Runs the event loop for a while, sleeping between events, as an application's does.
inline void processEventsFor(int milliseconds) {
    QTimer tick;
    tick.start(20);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Another process's own CPU clock: every thread's time, those that have ended included.
inline double cpuSeconds(qint64 pid) {
    clockid_t clock;
    timespec time{};
    if (::clock_getcpuclockid(static_cast<pid_t>(pid), &clock) != 0 || ::clock_gettime(clock, &time) != 0) return 0;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace vanto::bench
