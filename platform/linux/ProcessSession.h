#pragma once

#include <string>
#include <string_view>

namespace vanto {

// The login session a process belongs to, as /proc tells it: its systemd-logind session, and the X display and
// session bus its environment names. Two clipboard managers clash only when they serve the same desktop: a
// process of another seat, a nested or a remote session is not ours, even when the same user runs it.
struct ProcessSession {
    // The logind session id ("3" for …/session-3.scope in the process's cgroup); empty outside a session's scope
    // (user services, containers without logind).
    std::string logindSession{};
    // DISPLAY without its screen number (":0.0" is ":0"); empty without one.
    std::string display{};
    // DBUS_SESSION_BUS_ADDRESS; empty without one.
    std::string bus{};

    // The session of this process (its cgroup and its environment now).
    static ProcessSession own();
    // The session of a process from the texts of its /proc "cgroup" and "environ" files.
    static ProcessSession parse(std::string_view cgroup, std::string_view environment);
    // The session of the process whose /proc folder is open as `folder`; empty fields where a file cannot be read
    // (a process of another user or one that has ended).
    static ProcessSession read(int folder);

    // Whether a process of this session belongs to `ours`. Where logind places either process, only the same
    // logind session does, and within it a display other than ours is a nested desktop. An environment is the
    // process's own to set (a login elsewhere may carry our DISPLAY and bus address), so only where logind places
    // neither do the display decide where both name one, else the session bus where both name one.
    bool belongsTo(const ProcessSession& ours) const;

    friend bool operator==(const ProcessSession&, const ProcessSession&) = default;
};

}  // namespace vanto
