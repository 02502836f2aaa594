#include "platform/linux/ProcessSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace vanto {

namespace {

// A desktop's environment can be large; more than this is not an environment we need to read.
constexpr std::size_t environmentLimit = 1 << 20;

std::string withoutScreen(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return std::string(display);
    const std::size_t dot = display.find('.', colon);
    return std::string(display.substr(0, dot));
}

// The id of the first "session-<id>.scope" component of a cgroup path in the text.
std::string logindSessionIn(std::string_view cgroup) {
    constexpr std::string_view prefix = "/session-";
    constexpr std::string_view suffix = ".scope";
    for (std::size_t at = cgroup.find(prefix); at != std::string_view::npos; at = cgroup.find(prefix, at + 1)) {
        const std::size_t start = at + prefix.size();
        const std::size_t end = cgroup.find(suffix, start);
        if (end == std::string_view::npos) break;
        const std::string_view id = cgroup.substr(start, end - start);
        const std::size_t after = end + suffix.size();
        if (!id.empty() && id.find('/') == std::string_view::npos &&
            (after == cgroup.size() || cgroup[after] == '/' || cgroup[after] == '\n'))
            return std::string(id);
    }
    return {};
}

std::string_view variable(std::string_view environment, std::string_view name) {
    while (!environment.empty()) {
        const std::size_t end = environment.find('\0');
        const std::string_view entry = environment.substr(0, end);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
        if (end == std::string_view::npos) break;
        environment.remove_prefix(end + 1);
    }
    return {};
}

std::string readFile(int folder, const char* name, std::size_t limit) {
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    while (text.size() < limit && (count = ::read(fd, buffer.data(), buffer.size())) > 0)
        text.append(buffer.data(), std::size_t(count));
    ::close(fd);
    return text;
}

}  // namespace

ProcessSession ProcessSession::own() {
    const int self = ::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ProcessSession session;
    if (self >= 0) {
        session.logindSession = logindSessionIn(readFile(self, "cgroup", environmentLimit));
        ::close(self);
    }
    if (const char* display = std::getenv("DISPLAY")) session.display = withoutScreen(display);
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) session.bus = bus;
    return session;
}

ProcessSession ProcessSession::parse(std::string_view cgroup, std::string_view environment) {
    return {.logindSession = logindSessionIn(cgroup),
            .display = withoutScreen(variable(environment, "DISPLAY")),
            .bus = std::string(variable(environment, "DBUS_SESSION_BUS_ADDRESS"))};
}

ProcessSession ProcessSession::read(int folder) {
    return parse(readFile(folder, "cgroup", environmentLimit), readFile(folder, "environ", environmentLimit));
}

bool ProcessSession::belongsTo(const ProcessSession& ours) const {
    if (!logindSession.empty() || !ours.logindSession.empty()) {
        if (logindSession != ours.logindSession) return false;
        return display.empty() || ours.display.empty() || display == ours.display;
    }
    if (!display.empty() && !ours.display.empty()) return display == ours.display;
    if (!bus.empty() && !ours.bus.empty()) return bus == ours.bus;
    return false;
}

}  // namespace vanto
