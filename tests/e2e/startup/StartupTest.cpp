// The real vanto binary on the test display: it starts, says so in the log, and quits cleanly when asked to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

extern char** environ;

namespace {

// The program started with its standard error in a pipe.
struct Started {
    pid_t pid = -1;
    int stderrPipe = -1;
};

Started start() {
    Started started;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return started;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    char program[] = VANTO_EXECUTABLE;
    char* argv[] = {program, nullptr};
    if (posix_spawn(&started.pid, program, &actions, nullptr, argv, environ) != 0) started.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    started.stderrPipe = fds[0];
    return started;
}

// Reads standard error until it holds `line` or ends, for at most `limit` (a bound for a hung start-up).
std::string readUntil(int fd, const std::string& line, std::chrono::seconds limit) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output.find(line) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    return output;
}

}  // namespace

class Startup : public ::testing::TestWithParam<int> {};

TEST_P(Startup, LogsThatItStartedAndExitsWithStatusZeroOnTheSignal) {
    // Qt's own configuration decides what shows and how; pinned here so that the level shows too.
    setenv("QT_MESSAGE_PATTERN", "%{category} %{type}: %{message}", 1);
    unsetenv("QT_LOGGING_RULES");
    const Started vanto = start();
    ASSERT_GT(vanto.pid, 0);
    const std::string started = "app.vanto.Vanto.app info: Vanto started\n";
    const std::string output = readUntil(vanto.stderrPipe, started, std::chrono::seconds(30));
    EXPECT_NE(output.find(started), std::string::npos) << output;

    ASSERT_EQ(kill(vanto.pid, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(vanto.pid, &status, 0), vanto.pid);
    close(vanto.stderrPipe);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, Startup, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });
