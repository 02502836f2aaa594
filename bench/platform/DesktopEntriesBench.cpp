// What the main thread pays while the installed desktop entries are scanned: the longest time it goes without
// handling an event (the lateness of a timer due every millisecond, whose every tick also looks an entry up as a
// copy's source does), from the moment the entries are made until their first scan has ended, over a folder of
// 100,000 entries beside a file of a gigabyte of zeros and an entry whose Exec line runs to 100 MB; then the same
// while one entry added to that folder is scanned in. Beside it, the same timer on an idle loop for as long: the
// machine's own lateness. The goal: no stall over 16 ms, one frame.
#include "bench/support/SmokePass.h"
#include "platform/linux/DesktopEntries.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace vanto;

namespace {

const int entryCount = bench::measuredOr(100'000, 1'000);

// The applications folder: many ordinary entries, and two that are all size.
class Folder {
public:
    Folder() {
        for (int index = 0; index < entryCount; ++index) write(index);
        const auto hollow = [&](const char* name, const QByteArray& start, qint64 size) {
            QFile file(path(name));
            file.open(QIODevice::WriteOnly);
            file.write(start);
            file.resize(size);
        };
        hollow("zeros.desktop", {}, qint64(1) << 30);
        hollow("xterm.desktop", "[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm", 100'000'000);
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    void write(int index) const {
        QFile file(path(QStringLiteral("org.example.App%1.desktop").arg(index)));
        file.open(QIODevice::WriteOnly);
        file.write("[Desktop Entry]\nType=Application\nName=App " + QByteArray::number(index) + "\nExec=app" +
                   QByteArray::number(index) + " %U\nStartupWMClass=App" + QByteArray::number(index) + "\n");
    }

private:
    QTemporaryDir m_folder;
};

const Folder& folder() {
    static const Folder made;
    return made;
}

struct Stall {
    // The longest time between two handled ticks, less the tick's interval.
    double longestMs = 0;
    double elapsedMs = 0;
};

// Runs the event loop with the ticking timer until `done` holds (checked at each tick), or for `duration` when
// there is no `done`; `atEachTick` runs at each tick.
Stall runTicking(const std::function<bool()>& done, double duration, const std::function<void()>& atEachTick) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        atEachTick();
        if (done ? done() : now >= qint64(duration * 1e6)) loop.quit();
    });
    timer.start();
    loop.exec();
    return {.longestMs = std::max(0.0, double(longest) / 1e6 - 1), .elapsedMs = double(clock.nsecsElapsed()) / 1e6};
}

void report(benchmark::State& state, const Stall& stall) {
    state.counters["longest_stall_ms"] = stall.longestMs;
    state.counters["scan_ms"] = stall.elapsedMs;
}

// The first scan of the folder, from the making of the entries (which the main thread does itself) to its end.
void BM_FirstScan(benchmark::State& state) {
    // Written before the clock runs.
    (void)folder();
    for (auto _ : state) {
        QElapsedTimer making;
        making.start();
        DesktopEntries entries({folder().path({})});
        const double madeMs = double(making.nsecsElapsed()) / 1e6;
        Stall stall =
            runTicking([&] { return !entries.isScanning(); }, 0, [&] { (void)entries.find("org.example.App1"); });
        stall.longestMs = std::max(stall.longestMs, madeMs);
        if (entries.entries().size() != std::size_t(entryCount)) state.SkipWithError("entries are missing");
        report(state, stall);
    }
}
BENCHMARK(BM_FirstScan)->Iterations(1)->Unit(benchmark::kMillisecond);

// One entry added to the folder, from the change to the end of its scan.
void BM_ScanOfOneAddedEntry(benchmark::State& state) {
    DesktopEntries entries({folder().path({})});
    runTicking([&] { return !entries.isScanning(); }, 0, [] {});
    for (auto _ : state) {
        folder().write(entryCount);
        const Stall stall =
            runTicking([&] { return entries.find("org.example.App" + std::to_string(entryCount)).has_value(); }, 0,
                       [&] { (void)entries.find("org.example.App1"); });
        report(state, stall);
        QFile::remove(folder().path(QStringLiteral("org.example.App%1.desktop").arg(entryCount)));
        runTicking([&] { return !entries.find("org.example.App" + std::to_string(entryCount)); }, 0, [] {});
    }
}
BENCHMARK(BM_ScanOfOneAddedEntry)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline: the same timer on an idle loop, for as long as a first scan takes here.
void BM_FirstScanBaseline_IdleLoop(benchmark::State& state) {
    double duration = 0;
    {
        DesktopEntries entries({folder().path({})});
        duration = runTicking([&] { return !entries.isScanning(); }, 0, [] {}).elapsedMs;
    }
    for (auto _ : state) report(state, runTicking({}, duration, [] {}));
}
BENCHMARK(BM_FirstScanBaseline_IdleLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
    // The entries are handed over, and their folders watched, through Qt's event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
