// How long the real vanto takes from its process start until it watches the clipboard with a history of 2000
// stored items, beside HistoryStore::loadAll of the same file in the same run; and how much memory it holds then.
// Then the same start with 100,000 rows in the file (the same newest 2000 and 98,000 older ones, all within the
// retention), which the limits cut back to those 2000: its time and memory are also given as ratios to the
// 2000-row start of the same run. (bench_peers sets the idle cost, the second start and `--help` beside a floor and
// another clipboard manager.)
//
// The program runs itself again inside a session of its own (a private X display through xvfb-run, and the
// isolation wrapper's bus and unlocked keyring), where it stores the history key and writes the history file
// before measuring.
//
// Counters of BM_StartToCapture: rss_MiB, the resident memory once capture runs. BM_StartToCaptureOversized adds
// time_vs_2000 and rss_vs_2000.

#include "bench/startup/VantoSession.h"
#include "bench/support/IsolatedSession.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/SmokePass.h"
#include "core/store/HistoryStore.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <signal.h>

#include <vector>

using namespace vanto;
using namespace vanto::bench;

namespace {

void BM_LoadAll(benchmark::State& state) {
    useHistory(storedItems);
    HistoryStore store(historyFile(), preparedHistory());
    std::size_t loaded = 0;
    for (auto _ : state) {
        std::vector<ClipItem> items = store.loadAll();
        loaded = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    if (loaded != storedItems) state.SkipWithError("not every item loaded");
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

struct StartFigures {
    double seconds = 0;
    double residentMiB = 0;
};
// The 2000-row start of this run, the baseline of the oversized one.
StartFigures ordinaryStart;

// Starts vanto over a fresh copy of the history of `rows` rows, timed from the process start until it watches the
// clipboard; the mean time and the last resident memory.
StartFigures startToCapture(benchmark::State& state, int rows) {
    StartFigures figures;
    for (auto _ : state) {
        state.PauseTiming();
        useHistory(rows);
        state.ResumeTiming();
        QProcess vanto;
        QElapsedTimer clock;
        clock.start();
        QByteArray log;
        QString problem;
        if (!startUntilCapturing(vanto, log, problem)) {
            state.SkipWithError(problem.toStdString().c_str());
            break;
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!log.contains("History loaded: 2000 items")) {
            state.SkipWithError("the history was not loaded");
            break;
        }
        state.SetIterationTime(seconds);
        figures.seconds += seconds;
        figures.residentMiB = static_cast<double>(bench::residentKiB(vanto.processId())) / 1024.0;
        ::kill(static_cast<pid_t>(vanto.processId()), SIGTERM);
        vanto.waitForFinished(30000);
    }
    if (state.iterations() > 0) figures.seconds /= static_cast<double>(state.iterations());
    state.counters["rss_MiB"] = figures.residentMiB;
    return figures;
}

void BM_StartToCapture(benchmark::State& state) {
    ordinaryStart = startToCapture(state, storedItems);
}
BENCHMARK(BM_StartToCapture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(measuredOr(5, 1));

void BM_StartToCaptureOversized(benchmark::State& state) {
    const StartFigures figures = startToCapture(state, oversizedRows);
    if (ordinaryStart.seconds > 0) {
        state.counters["time_vs_2000"] = figures.seconds / ordinaryStart.seconds;
        state.counters["rss_vs_2000"] = figures.residentMiB / ordinaryStart.residentMiB;
    }
}
BENCHMARK(BM_StartToCaptureOversized)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(measuredOr(3, 1));

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = runInsideSession("e2e", true, argc, argv)) return *exitCode;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
