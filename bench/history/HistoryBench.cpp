// The history model's per-call costs on a full history of 2000 items, each beside the least work the same call
// must do on a plain list: looking an item up by id, and a repeated copy of the oldest item moving to the top; and a
// start (the records of removed protected items scrubbed, then the load of a full history) with 50,000 such records
// in the settings, beside the same start without them: its time, and the longest piece of it the main thread runs at
// once (the goal: within one 60 Hz frame, 16 ms), and the settings read and written as the program reads and writes
// them at start with those records in the file.
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "core/model/ItemJson.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/linux/JsonFileDefaults.h"
#include "tests/support/ManualTime.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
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

// The records a settings file may hold (the most a quit writes is one per item, 2000): removed within the last hour,
// copied between the history's items.
Bytes removedSecretRecords(int count) {
    std::vector<RemovedSecret> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RemovedSecret& record = records[static_cast<std::size_t>(i)];
        record.kind = SensitiveKind::password;
        record.copiedAt = Date{800000000.0 - (i % itemCount) - 0.5};
        record.removedAt = Date{800000000.0 - 60};
        record.reason = SecretRemoval::quit;
    }
    const std::string json = ItemJson::encodeRemovedSecrets(records);
    return Bytes(json.begin(), json.end());
}

// Starts a full history from a store in memory, with `records` under the removed-secret entry: scrubs the records,
// then loads. The main thread's pieces are its calls and each round of the results posted to it.
void startWithRecords(benchmark::State& state, int recordCount) {
    static int argc = 1;
    static char name[] = "bench_history";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    const Bytes records = removedSecretRecords(recordCount);
    testing::ManualTime time;
    time.setWallClock(Date{800000000.0});
    TemporaryFiles temporaryFiles{time, std::filesystem::temp_directory_path() / "vanto-bench-history"};
    const SymmetricKey key = SymmetricKey::random();
    FakeDefaults defaults;
    std::optional<ClipHistory> history;
    double longestPiece = 0;
    for (auto _ : state) {
        state.PauseTiming();
        history.reset();
        auto store = std::make_unique<HistoryStore>(std::nullopt, key);
        for (const ClipItem& item : fullHistory()) store->save(item, std::nullopt);
        auto executor = std::make_unique<StoreExecutor>(std::move(store));
        StoreExecutor* running = executor.get();
        history.emplace(time, time, temporaryFiles, std::move(executor));
        if (recordCount > 0) defaults.set(ClipHistory::removedSecretsKey, DefaultsValue{records});
        state.ResumeTiming();

        bool isLoaded = false;
        QElapsedTimer piece;
        piece.start();
        history->scrubRemovedSecrets(defaults);
        history->load(10, defaults, [&] { isLoaded = true; });
        longestPiece = std::max(longestPiece, double(piece.nsecsElapsed()) / 1e6);
        while (!isLoaded || QThreadPool::globalInstance()->activeThreadCount() > 0) {
            running->drain();
            QThreadPool::globalInstance()->waitForDone();
            piece.restart();
            QCoreApplication::sendPostedEvents();
            longestPiece = std::max(longestPiece, double(piece.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["longest_main_thread_piece_ms"] = longestPiece;
    if (history->items().size() != static_cast<std::size_t>(itemCount)) state.SkipWithError("the history is not full");
}

void BM_StartWith50000RemovedSecretRecords(benchmark::State& state) {
    startWithRecords(state, 50'000);
}
BENCHMARK(BM_StartWith50000RemovedSecretRecords)->Unit(benchmark::kMillisecond);

void BM_StartWith50000RemovedSecretRecordsBaseline_NoRecords(benchmark::State& state) {
    startWithRecords(state, 0);
}
BENCHMARK(BM_StartWith50000RemovedSecretRecordsBaseline_NoRecords)->Unit(benchmark::kMillisecond);

// The settings file as the program meets it at start with 50,000 records in it: read, the records read, a setting
// written while they are there, and the records removed by the load (each its own piece on the main thread).
void BM_SettingsWith50000RemovedSecretRecords(benchmark::State& state) {
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const Bytes records = removedSecretRecords(50'000);
    {
        JsonFileDefaults written(Defaults::appDomain);
        written.set(ClipHistory::removedSecretsKey, DefaultsValue{records});
    }
    double longestPiece = 0;
    for (auto _ : state) {
        QElapsedTimer piece;
        piece.start();
        std::optional<JsonFileDefaults> defaults(std::in_place, Defaults::appDomain);
        for (const auto& step : std::initializer_list<std::function<void()>>{
                 [&] { benchmark::DoNotOptimize(defaults->value(ClipHistory::removedSecretsKey)); },
                 [&] { defaults->set("onboarded", DefaultsValue{true}); },
                 [&] { defaults->remove(ClipHistory::removedSecretsKey); }}) {
            longestPiece = std::max(longestPiece, double(piece.nsecsElapsed()) / 1e6);
            piece.restart();
            step();
        }
        longestPiece = std::max(longestPiece, double(piece.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        defaults->set(ClipHistory::removedSecretsKey, DefaultsValue{records});
        defaults.reset();
        state.ResumeTiming();
    }
    state.counters["longest_main_thread_piece_ms"] = longestPiece;
}
BENCHMARK(BM_SettingsWith50000RemovedSecretRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
