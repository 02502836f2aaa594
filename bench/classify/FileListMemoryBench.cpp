// What a copy of many files costs in memory once it is in the history: the snapshot the clipboard reader makes is
// classified, the item saved through the real store and indexed for search on a copy of the history, as the
// application does; then only the history and its index hold it. The baseline copies one file.
//
// Counters: heap_MiB, the growth of memory the allocator hands out, and bytes_per_file, that growth per file;
// rss_MiB, the growth of resident memory, which also keeps what the allocator could not give back.

#include "core/classify/Classifier.h"
#include "core/search/SearchIndex.h"
#include "core/store/HistoryStore.h"
#include "core/store/SymmetricKey.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vanto;

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0;
}

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The snapshot of a list as file managers write it, about 40 bytes a file.
PasteboardSnapshot snapshotOf(int files) {
    PasteboardSnapshot snapshot{.types = {"text/uri-list"}};
    for (int i = 0; i < files; ++i) {
        PasteboardSnapshot::File file{
            URL::fileURL("/home/ana/Pictures/2026/IMG_" + std::to_string(100000 + i) + ".jpeg"), "public.jpeg",
            2'000'000};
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

}  // namespace

BENCHMARK(copyFiles)->Name("CopyFiles/Baseline")->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(copyFiles)->Name("CopyFiles")->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
