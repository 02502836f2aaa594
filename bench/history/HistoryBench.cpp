// The history model's per-call costs on a full history of 2000 items, each beside the least work the same call
// must do on a plain list: looking an item up by id, and a repeated copy of the oldest item moving to the top.
#include "app/files/TemporaryFiles.h"
#include "app/history/ClipHistory.h"
#include "tests/support/ManualTime.h"

#include <benchmark/benchmark.h>

#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace vanto;

namespace {

constexpr int itemCount = 2000;

ClipItem textItem(int number, Date at) {
    const std::string text = "copied text number " + std::to_string(number);
    return ClipItem{.content = ClipContent::text({.plain = text}), .contentKey = "text:" + text, .copiedAt = at};
}

std::vector<ClipItem> fullHistory() {
    std::vector<ClipItem> items;
    for (int i = 0; i < itemCount; ++i) items.push_back(textItem(i, Date{800000000.0 - i}));
    return items;
}

// A history without a store, filled newest first.
struct Fixture {
    testing::ManualTime time;
    TemporaryFiles temporaryFiles{time, std::filesystem::temp_directory_path() / "vanto-bench-history"};
    ClipHistory history{time, time, temporaryFiles};

    Fixture() {
        std::vector<ClipItem> items = fullHistory();
        for (auto item = items.rbegin(); item != items.rend(); ++item) history.add(*item);
        // Index rebuilds run in the background; let the first finish before measuring.
        QThreadPool::globalInstance()->waitForDone();
    }
};

void BM_ItemLookup(benchmark::State& state) {
    Fixture fixture;
    std::vector<Uuid> ids;
    for (const ClipItem& item : fixture.history.items()) ids.push_back(item.id);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.history.item(ids[next]));
        next = (next + 997) % ids.size();
    }
}
BENCHMARK(BM_ItemLookup);

void BM_ItemLookupBaseline_LinearScan(benchmark::State& state) {
    const std::vector<ClipItem> items = fullHistory();
    std::size_t next = 0;
    for (auto _ : state) {
        const Uuid& id = items[next].id;
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const ClipItem& item) { return item.id == id; });
        benchmark::DoNotOptimize(ClipItem(*found));
        next = (next + 997) % items.size();
    }
}
BENCHMARK(BM_ItemLookupBaseline_LinearScan);

void BM_RepeatedCopyOfTheOldest(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        ClipItem again = fixture.history.items().back();
        again.id = Uuid::random();
        benchmark::DoNotOptimize(fixture.history.add(std::move(again)));
    }
}
BENCHMARK(BM_RepeatedCopyOfTheOldest);

void BM_RepeatedCopyBaseline_MoveInAList(benchmark::State& state) {
    std::vector<ClipItem> items = fullHistory();
    for (auto _ : state) {
        ClipItem again = items.back();
        const auto same = std::find_if(items.begin(), items.end(),
                                       [&](const ClipItem& item) { return item.contentKey == again.contentKey; });
        items.erase(same);
        items.insert(items.begin(), std::move(again));
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_RepeatedCopyBaseline_MoveInAList);

}  // namespace

BENCHMARK_MAIN();
