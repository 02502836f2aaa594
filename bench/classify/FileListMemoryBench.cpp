// What a copy of many files costs in memory once it is in the history.
//
// CopyFiles: the snapshot the clipboard reader makes is classified, the item saved through the real store and
// indexed for search on a copy of the history, as the application does; then only the history and its index hold
// it. Counters: heap_MiB, the growth of memory the allocator hands out, and bytes_per_file, that growth per file;
// rss_MiB, the growth of resident memory, which also keeps what the allocator could not give back.
//
// CaptureFiles: the whole capture path of the application, from the clipboard's URI list on: the capture loop's
// poll, the reader, the classifier, the history with its store on its own thread and the index rebuilt on another,
// until the history has given back what the copy used. Counters: rss_MiB, the resident growth once all is done;
// peak_MiB, the highest resident memory on the way, over the start; heap_MiB and bytes_per_file as above.
//
// Each has a baseline that copies one file. The resident counters are for a process of their own: run one benchmark
// at a time (--benchmark_filter), since what an earlier one freed changes where the allocator puts large blocks.

#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/preferences/AppSettings.h"
#include "bench/support/SmokePass.h"
#include "core/classify/Classifier.h"
#include "core/search/SearchIndex.h"
#include "core/store/HistoryStore.h"
#include "core/store/StoreExecutor.h"
#include "core/store/SymmetricKey.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeVideoProbe.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/TimerFdScheduler.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vanto;

namespace {

// A line of /proc/self/status, in kilobytes.
long statusKilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    return 0;
}

long residentKilobytes() {
    return statusKilobytes("VmRSS:");
}

// Starts the count of the highest resident memory anew.
void resetResidentPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

std::string pathOf(int file) {
    return "/home/ana/Pictures/2026/IMG_" + std::to_string(100000 + file) + ".jpeg";
}

// The snapshot of a list as file managers write it, about 40 bytes a file.
PasteboardSnapshot snapshotOf(int files) {
    PasteboardSnapshot snapshot{.types = {"text/uri-list"}};
    for (int i = 0; i < files; ++i) {
        PasteboardSnapshot::File file{URL::fileURL(pathOf(i)), "public.jpeg", 2'000'000};
        if (i == 0)
            snapshot.file = std::move(file);
        else
            snapshot.moreFiles.push_back(std::move(file));
    }
    return snapshot;
}

void copyFiles(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    std::string folder = (std::filesystem::temp_directory_path() / "vanto-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        HistoryStore store(std::filesystem::path(folder) / "History.sqlite", SymmetricKey::random());
        std::vector<ClipItem> history;
        SearchIndex index;
        malloc_trim(0);
        const double heapBefore = heapBytes();
        const long residentBefore = residentKilobytes();
        {
            const Classification classification = Classifier::classify(snapshotOf(files), CapturePolicy{}, Date{0});
            history.insert(history.begin(), classification.asCapture()->item);
        }
        store.save(history.front(), std::nullopt);
        // The index is rebuilt on a copy of the history, off the main thread.
        {
            const std::vector<ClipItem> copy = history;
            SearchIndex rebuilt = index;
            rebuilt.update(copy);
            index = rebuilt;
        }
        const double heap = heapBytes() - heapBefore;
        state.counters["heap_MiB"] = heap / (1024 * 1024);
        state.counters["bytes_per_file"] = heap / files;
        state.counters["rss_MiB"] = static_cast<double>(residentKilobytes() - residentBefore) / 1024;
        benchmark::DoNotOptimize(index);
    }
    std::filesystem::remove_all(folder);
}

// The capture side of the application over a clipboard the benchmark fills, with its history in a file.
struct Capture {
    explicit Capture(const QTemporaryDir& folder)
        : temporaryFiles(scheduler, folder.filePath("temporary").toStdString()),
          history(clock, scheduler, temporaryFiles,
                  std::make_unique<StoreExecutor>(std::make_unique<HistoryStore>(
                      folder.filePath("History.sqlite").toStdString(), SymmetricKey::random()))),
          monitor(
              history, settings,
              PasteboardMonitor::Services{pasteboard, workspace, access, recognizer, videoProbe, clock, scheduler}) {}

    SystemClock clock;
    TimerFdScheduler scheduler;
    FakeDefaults defaults;
    AppSettings settings{defaults};
    TemporaryFiles temporaryFiles;
    ClipHistory history;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeClipboardAccess access;
    FakeTextRecognizer recognizer;
    FakeVideoProbe videoProbe;
    PasteboardMonitor monitor;
};

// Handles events for as long, or until the condition holds.
void handleEvents(double seconds, const std::function<bool()>& until = {}) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < seconds * 1000 && !(until && until()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void captureFiles(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_file_list_memory";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    const int files = static_cast<int>(state.range(0));
    std::string list;
    for (int i = 0; i < files; ++i) list += URL::fileURL(pathOf(i)).text() + "\r\n";

    for (auto _ : state) {
        QTemporaryDir folder;
        auto capture = std::make_unique<Capture>(folder);
        // The copy is on the clipboard before anything is counted: its bytes are the other application's.
        capture->pasteboard.copy({textRepresentation("text/uri-list", list)});
        // The history settles first (the smoke pass, which counts nothing, lets it start).
        handleEvents(bench::measuredOr(0.5, 0.1));
        malloc_trim(0);
        const double heapBefore = heapBytes();
        const long residentBefore = residentKilobytes();
        resetResidentPeak();

        capture->monitor.pollNow({});
        handleEvents(10, [&] { return !capture->history.items().empty(); });
        // Saving, indexing and giving memory back follow the add (the smoke pass only lets the save start).
        handleEvents(bench::measuredOr(2 * ClipHistory::memoryReturnDelay.count() + 1, 0.5));

        const double heap = heapBytes() - heapBefore;
        state.counters["heap_MiB"] = heap / (1024 * 1024);
        state.counters["bytes_per_file"] = heap / files;
        state.counters["rss_MiB"] = static_cast<double>(residentKilobytes() - residentBefore) / 1024;
        state.counters["peak_MiB"] = static_cast<double>(statusKilobytes("VmHWM:") - residentBefore) / 1024;
        if (capture->history.items().empty()) state.SkipWithError("the copy never reached the history");
    }
}

}  // namespace

BENCHMARK(copyFiles)->Name("CopyFiles/Baseline")->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// The smoke pass copies fewer files.
BENCHMARK(copyFiles)
    ->Name("CopyFiles")
    ->Arg(bench::measuredOr(100'000, 1'000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(captureFiles)->Name("CaptureFiles/Baseline")->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(captureFiles)
    ->Name("CaptureFiles")
    ->Arg(bench::measuredOr(100'000, 1'000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
