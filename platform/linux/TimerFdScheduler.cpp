#include "platform/linux/TimerFdScheduler.h"

#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <vector>

namespace vanto {

using std::chrono::nanoseconds;

namespace {

int createTimer() {
    const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
    return fd;
}

nanoseconds bootTime() {
    timespec time{};
    clock_gettime(CLOCK_BOOTTIME, &time);
    return std::chrono::seconds(time.tv_sec) + nanoseconds(time.tv_nsec);
}

// About thirty years: a longer delay means "never", and keeps the conversion to nanoseconds in range.
constexpr Seconds longestDelay{1e9};

}  // namespace

TimerFdScheduler::TimerFdScheduler() : m_fd(createTimer()), m_notifier(m_fd, QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { runDue(); });
}

TimerFdScheduler::~TimerFdScheduler() {
    m_notifier.setEnabled(false);
    ::close(m_fd);
}

ScheduledCall TimerFdScheduler::after(Seconds delay, std::function<void()> callback) {
    auto state = std::make_shared<ScheduledCall::State>();
    state->callback = std::move(callback);
    // Negative and NaN delays mean "now".
    const Seconds wait = delay.count() > 0 ? std::min(delay, longestDelay) : Seconds(0);
    const nanoseconds deadline = bootTime() + std::chrono::duration_cast<nanoseconds>(wait);
    const bool isEarliest = m_entries.empty() || deadline < m_entries.begin()->deadline;
    m_entries.insert({deadline, m_sequence++, state});
    if (isEarliest) arm();
    return ScheduledCall(state);
}

void TimerFdScheduler::runDue() {
    std::uint64_t expirations = 0;
    [[maybe_unused]] const auto readBytes = ::read(m_fd, &expirations, sizeof expirations);

    // Calls scheduled by these callbacks wait for the next turn of the event loop, even when already due, so
    // that a callback that schedules itself again cannot starve the loop.
    const nanoseconds now = bootTime();
    std::vector<std::shared_ptr<ScheduledCall::State>> due;
    while (!m_entries.empty() && m_entries.begin()->deadline <= now) {
        due.push_back(m_entries.begin()->state);
        m_entries.erase(m_entries.begin());
    }
    arm();
    for (const auto& state : due) ScheduledCall::fire(state);
    flushWindowSystem();
}

void TimerFdScheduler::flushWindowSystem() {
    // Qt buffers its X requests until it paints or reads the connection again: a window's opacity changed by a
    // fade step, with nothing else happening, would wait there, and the compositor would show the fade stopped.
    // The scheduler also runs under a plain QCoreApplication, which qGuiApp would cast to what it is not.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) xcb_flush(x11->connection());
}

void TimerFdScheduler::arm() {
    // Cancelled calls at the front would only wake the loop for nothing.
    while (!m_entries.empty() && m_entries.begin()->state->cancelled) m_entries.erase(m_entries.begin());

    itimerspec spec{};  // all zero disarms the timer
    if (!m_entries.empty()) {
        // An absolute time of zero would disarm too; any time in the past fires at once.
        const nanoseconds deadline = std::max(m_entries.begin()->deadline, nanoseconds(1));
        spec.it_value.tv_sec = static_cast<time_t>(deadline / std::chrono::seconds(1));
        spec.it_value.tv_nsec = static_cast<long>((deadline % std::chrono::seconds(1)).count());
    }
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

}  // namespace vanto
