// What a client that takes the clipboard without end costs the real vanto: the client takes it --rate times a second
// (10,000 by default) for --seconds (10), offering a new text each time (hostile_clipboard_owner loop), while vanto
// runs with the 2000-item history of bench_startup. The baseline, beside it all the while: a bare Qt GUI process,
// which pays what Qt's own clipboard watching costs any Qt program on the display.
//
// Counters: changes_per_s, the owner changes the client managed; recorded_per_s, the copies vanto recorded
// meanwhile (its log's "Recorded a copy" lines); cpu_percent and floor_cpu_percent, the CPU time (every thread) of
// vanto and of the bare process during the loop, as a share of one core, and cpu_vs_floor their ratio;
// user_copies_recorded, how many of four copies a second apart, made once the client is gone, vanto recorded.
// `--vanto=PATH` measures another build of vanto (an earlier one, say) in the same session.
//
// The program runs itself again inside a session of its own: a private X display (xvfb-run), the isolation
// wrapper's bus and unlocked keyring, where vanto finds its history and key.

#include "bench/startup/VantoSession.h"
#include "bench/support/IsolatedSession.h"
#include "bench/support/OtherProcess.h"
#include "bench/support/SmokePass.h"
#include "platform/linux/X11Pasteboard.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace vanto;
using namespace vanto::bench;

namespace {

constexpr const char* floorVariable = "VANTO_BENCH_LOOP_FLOOR";
int loopRate = 10'000;
// How long the client loops (--seconds).
int loopMilliseconds = measuredOr(10'000, 500);
const QByteArray recordedLine = "Recorded a copy";

// What vanto and the floor did over `milliseconds` of the event loop: their CPU shares of one core, and the copies
// vanto recorded.
struct Spell {
    double cpuPercent = 0;
    double floorCpuPercent = 0;
    qsizetype recorded = 0;
    double seconds = 0;
};
Spell measure(QProcess& vanto, QByteArray& log, const QProcess& floor, int milliseconds) {
    log += vanto.readAllStandardError();
    const qsizetype recordedBefore = log.count(recordedLine);
    const double cpuBefore = cpuSeconds(vanto.processId());
    const double floorCpuBefore = cpuSeconds(floor.processId());
    QElapsedTimer elapsed;
    elapsed.start();
    processEventsFor(milliseconds);
    Spell spell;
    spell.seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    spell.cpuPercent = (cpuSeconds(vanto.processId()) - cpuBefore) / spell.seconds * 100;
    spell.floorCpuPercent = (cpuSeconds(floor.processId()) - floorCpuBefore) / spell.seconds * 100;
    log += vanto.readAllStandardError();
    spell.recorded = log.count(recordedLine) - recordedBefore;
    return spell;
}

void BM_LoopingOwner(benchmark::State& state) {
    for (auto _ : state) {
        useHistory(storedItems);
        QProcess vanto;
        QByteArray log;
        QString problem;
        if (!startUntilCapturing(vanto, log, problem)) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
        QProcess floor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(floorVariable, "1");
        floor.setProcessEnvironment(environment);
        floor.start(QCoreApplication::applicationFilePath(), {});
        processEventsFor(measuredOr(2000, 500));
        X11Pasteboard clipboard;

        QProcess loop;
        loop.setStandardErrorFile(QProcess::nullDevice());
        loop.start(HOSTILE_CLIPBOARD_OWNER, {"loop", QString::number(loopRate)});
        if (!loop.waitForStarted() || !loop.waitForReadyRead(30000)) {
            state.SkipWithError("the looping client did not take the clipboard");
            return;
        }
        const std::int64_t changesBefore = clipboard.changeCount();
        const Spell looping = measure(vanto, log, floor, loopMilliseconds);
        const std::int64_t changes = clipboard.changeCount() - changesBefore;
        loop.kill();
        loop.waitForFinished();

        // A person's copies once it is gone (in the smoke pass, quicker ones).
        const int pause = measuredOr(1000, 500);
        processEventsFor(pause);
        log += vanto.readAllStandardError();
        const qsizetype recordedBefore = log.count(recordedLine);
        for (int copy = 1; copy <= 4; ++copy) {
            const std::string text = "copied by hand " + std::to_string(copy);
            clipboard.write({{"text/plain;charset=utf-8", Bytes(text.begin(), text.end())}});
            processEventsFor(pause);
        }
        log += vanto.readAllStandardError();
        const qsizetype userCopies = log.count(recordedLine) - recordedBefore;
        vanto.terminate();
        vanto.waitForFinished(30000);
        floor.terminate();
        floor.waitForFinished(30000);

        state.SetIterationTime(looping.seconds);
        state.counters["changes_per_s"] = static_cast<double>(changes) / looping.seconds;
        state.counters["recorded_per_s"] = static_cast<double>(looping.recorded) / looping.seconds;
        state.counters["cpu_percent"] = looping.cpuPercent;
        state.counters["floor_cpu_percent"] = looping.floorCpuPercent;
        if (looping.floorCpuPercent > 0) state.counters["cpu_vs_floor"] = looping.cpuPercent / looping.floorCpuPercent;
        state.counters["user_copies_recorded"] = static_cast<double>(userCopies);
    }
}
BENCHMARK(BM_LoopingOwner)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char* argv[]) {
    if (std::getenv(floorVariable)) {
        QGuiApplication application(argc, argv);
        return QGuiApplication::exec();
    }
    if (const std::optional<int> exitCode = runInsideSession("e2e", true, argc, argv)) return *exitCode;
    // Our own options, taken out before the benchmark library reads the rest.
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        const char* value = argv[index] + argument.find('=') + 1;
        if (argument.starts_with("--rate=")) {
            loopRate = std::atoi(value);
        } else if (argument.starts_with("--seconds=")) {
            loopMilliseconds = 1000 * std::atoi(value);
        } else if (argument.starts_with("--vanto=")) {
            vantoExecutable() = QString::fromLocal8Bit(value);
        } else {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
