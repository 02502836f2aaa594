// The panel model's costs on 2,000-item histories, each beside the least work the same step must do:
//  - one keystroke through the model (write the query, search, install) beside the layout alone on the same warm
//    index, and the first keystroke of an opening, which also copies the items for the searches to come;
//  - settling before a key: with a warm index beside the layout alone, with a cold index beside folding everything
//    on the spot (what settling would cost without its budget);
//  - reading the browse layout beside building it.
// Searches run inline here, so that each iteration measures the whole road of one keystroke on one thread.
#include "bench/popover/LoadedHistory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace vanto;
using bench::InlineRunner;
using bench::Loaded;

namespace {

// Typing a query a key at a time, with a typo and a miss among them.
constexpr std::array<const char*, 8> queries = {"inv",       "invo",   "invoice",  "quarterly", "quarterly report",
                                                "managment", "review", "xylophone"};

// Never builds: what stays on the main thread when a search is handed over.
class DroppingRunner : public SearchRunner {
public:
    void run(Job, QObject*, std::function<void(Result)>) override {}
};

struct NamedFixture {
    const char* name;
    bench::Fixture (*make)(std::size_t count);
};

constexpr NamedFixture shortMixed{"short", bench::shortMixed};
constexpr NamedFixture largeTexts{"large", bench::largeTexts};
constexpr NamedFixture otherScripts{"nonascii", bench::nonASCII};

Loaded& loaded(const NamedFixture& fixture) {
    static std::map<std::string, std::unique_ptr<Loaded>> cache;
    std::unique_ptr<Loaded>& slot = cache[fixture.name];
    if (!slot) slot = std::make_unique<Loaded>(fixture.make(2000));
    return *slot;
}

void keystrokeThroughModel(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    InlineRunner runner;
    auto model = l.model(runner);
    std::size_t next = 0;
    for (auto _ : state) {
        model->setQuery(queries[next++ % queries.size()]);
        benchmark::DoNotOptimize(model->layoutSearch().layout());
    }
    state.counters["installed"] = static_cast<double>(model->layoutSearch().generation());
}

// The first search of an opening also copies the history's items for the searches of that version.
void firstKeystrokeOfOpening(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    InlineRunner runner;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = l.model(runner);
        state.ResumeTiming();
        model->setQuery("invoice");
        benchmark::DoNotOptimize(model->layoutSearch().layout());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

void keystrokeBaseline_LayoutAlone(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    std::size_t next = 0;
    for (auto _ : state) {
        const SearchQuery search = SearchQuery::parsing(queries[next++ % queries.size()], l.apps);
        benchmark::DoNotOptimize(PopoverLayout(l.history.items(), search, l.warmIndex));
    }
}

void settleWarm(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    DroppingRunner runner;
    auto model = l.model(runner);
    std::size_t next = 0;
    for (auto _ : state) {
        model->setQuery(queries[next++ % queries.size()]);
        if (!model->layoutSearch().settle()) state.SkipWithError("a warm index must settle at once");
    }
}

void settleCold(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    DroppingRunner runner;
    auto model = l.model(runner);
    std::size_t next = 0;
    std::size_t deferred = 0;
    for (auto _ : state) {
        l.history.setSearchIndex(SearchIndex(), l.history.version());
        model->setQuery(queries[next++ % queries.size()]);
        if (!model->layoutSearch().settle()) ++deferred;
    }
    l.history.setSearchIndex(l.warmIndex, l.history.version());
    state.counters["deferred"] = benchmark::Counter(static_cast<double>(deferred), benchmark::Counter::kAvgIterations);
    state.counters["bytesToFold"] = static_cast<double>(SearchIndex().bytesToFold(l.history.items()));
}

void settleColdBaseline_FoldEverything(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    const std::size_t bytes = SearchIndex().bytesToFold(l.history.items());
    std::size_t next = 0;
    for (auto _ : state) {
        SearchIndex index;
        index.update(l.history.items());
        const SearchQuery search = SearchQuery::parsing(queries[next++ % queries.size()], l.apps);
        benchmark::DoNotOptimize(PopoverLayout(l.history.items(), search, index));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void browseLayoutRead(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    DroppingRunner runner;
    auto model = l.model(runner);
    for (auto _ : state) benchmark::DoNotOptimize(model->layoutSearch().layout());
}

void browseLayoutBaseline_Build(benchmark::State& state, const NamedFixture& fixture) {
    Loaded& l = loaded(fixture);
    for (auto _ : state) benchmark::DoNotOptimize(PopoverLayout(l.history.items(), SearchQuery(), SearchIndex()));
}

void registerAll() {
    const auto add = [](const std::string& name, auto function, const NamedFixture& fixture) {
        return benchmark::RegisterBenchmark((name + "/" + fixture.name).c_str(), function, fixture);
    };
    for (const NamedFixture& fixture : {shortMixed, largeTexts}) {
        add("Keystroke/model", keystrokeThroughModel, fixture)->Unit(benchmark::kMicrosecond);
        add("Keystroke/firstOfOpening", firstKeystrokeOfOpening, fixture)->Unit(benchmark::kMicrosecond);
        add("Keystroke/baseline_layoutAlone", keystrokeBaseline_LayoutAlone, fixture)->Unit(benchmark::kMicrosecond);
        add("Settle/warm", settleWarm, fixture)->Unit(benchmark::kMicrosecond);
        add("Settle/cold", settleCold, fixture)->Unit(benchmark::kMicrosecond);
        add("Settle/baseline_foldEverything", settleColdBaseline_FoldEverything, fixture)
            ->Unit(benchmark::kMicrosecond);
        add("Browse/read", browseLayoutRead, fixture);
        add("Browse/baseline_build", browseLayoutBaseline_Build, fixture)->Unit(benchmark::kMicrosecond);
    }
    // Folding other scripts costs the most per byte: it sets the settle budget.
    add("Settle/cold", settleCold, otherScripts)->Unit(benchmark::kMicrosecond);
    add("Settle/baseline_foldEverything", settleColdBaseline_FoldEverything, otherScripts)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
