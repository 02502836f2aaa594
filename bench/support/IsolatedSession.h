#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdlib>
#include <optional>
#include <string_view>

// Benchmarks that need a session of their own (a bus, a keyring, a display) run themselves again inside the test
// isolation wrapper (VANTO_ISOLATED, defined by each such benchmark's target).
namespace vanto::bench {

inline constexpr const char* insideSessionVariable = "VANTO_BENCH_INSIDE_SESSION";

// Whether the benchmark library is only asked for the names of the cases (--benchmark_list_tests[=true]).
inline bool isListingOnly(int argc, char* argv[]) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        if (argument == "--benchmark_list_tests" || argument == "--benchmark_list_tests=true") return true;
    }
    return false;
}

// Outside the session: runs this program again inside the wrapper's session of `kind`, on a private display of its
// own when asked, and returns its exit code. Inside it: none, and the caller runs its benchmarks. Listing the cases
// needs no session (starting one took longer than the listing): none then too, and the caller lists them here, off
// any display, starting nothing of its session.
inline std::optional<int> runInsideSession(const char* kind, bool withDisplay, int argc, char* argv[]) {
    if (std::getenv(insideSessionVariable)) return std::nullopt;
    if (isListingOnly(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::nullopt;
    }
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance()) application.emplace(argc, argv);
    QStringList arguments;
    if (withDisplay)
        arguments << "-a"
                  << "-s"
                  << "-screen 0 1280x800x24 -nolisten tcp" << VANTO_ISOLATED;
    arguments << kind;
    for (int index = 0; index < argc; ++index) arguments << QString::fromLocal8Bit(argv[index]);
    QProcess session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(insideSessionVariable, "1");
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::ForwardedChannels);
    session.start(withDisplay ? QStringLiteral("xvfb-run") : QStringLiteral(VANTO_ISOLATED), arguments);
    if (!session.waitForStarted() || !session.waitForFinished(-1)) return 1;
    return session.exitCode();
}

}  // namespace vanto::bench
