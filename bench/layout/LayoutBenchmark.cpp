// The panel's work per keystroke over fixture (a), 2,000 short items of every kind: a full search layout for a
// one-word query and for token-only queries, the browse layout, the tag suggestions and the applications list,
// beside a plain memmem pass over the same folded bytes (the floor any byte search has to pay).

#include "bench/search/Fixtures.h"
#include "core/search/AppFilter.h"
#include "core/search/FoldedQuery.h"
#include "core/search/PopoverLayout.h"
#include "core/search/SearchFacets.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchQuery.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace vanto;

namespace {

// The fixture is declared first and so is complete when the constructor indexes its items and
// derives the application list from them. All three must describe the same items, since the
// benchmarks combine them.
struct Prepared {
    bench::Fixture fixture = bench::shortMixed();
    SearchIndex index;
    // What the popover model keeps per history version.
    std::vector<AppFilter> apps;

    Prepared() {
        index.update(fixture.items);
        apps = AppFilter::present(fixture.items);
    }
};

// Built on the first call and then shared. Each benchmark calls this before its loop, so making
// the fixture and the index is never timed, and being const it reaches every row unchanged.
const Prepared& prepared() {
    static const Prepared p;
    return p;
}

// One keystroke: parse the field, lay out the hits.
void searchLayout(benchmark::State& state, std::string typed) {
    const Prepared& p = prepared();
    std::size_t total = 0;
    for (auto _ : state) {
        // Parsing is repeated in each pass and so counts towards the time, while the index and the
        // application list are reused as they stand.
        PopoverLayout layout(p.fixture.items, SearchQuery::parsing(typed, p.apps), p.index);
        total = layout.totalResults;
        benchmark::DoNotOptimize(layout);
    }
    state.counters["hits"] = static_cast<double>(total);
}

void browseLayout(benchmark::State& state) {
    const Prepared& p = prepared();
    for (auto _ : state) {
        // The query and the index are both empty and made anew in each pass; the prepared index
        // plays no part here.
        PopoverLayout layout(p.fixture.items, SearchQuery(), SearchIndex());
        benchmark::DoNotOptimize(layout);
    }
}

void memmemBaseline(benchmark::State& state, std::string text) {
    const Prepared& p = prepared();
    std::vector<std::shared_ptr<const SearchIndex::Entry>> entries;
    // Entries are looked up ahead of the loop, so that only the byte search is timed.
    for (const ClipItem& item : p.fixture.items)
        if (item.isSearchable()) entries.push_back(p.index.entry(item));
    // The needle is folded because memmem compares raw bytes and the entries hold folded text. The
    // text must yield a query, as the result is dereferenced directly.
    const std::vector<std::uint8_t> needle = FoldedQuery::fromText(text)->phrase;
    std::size_t hits = 0;
    for (auto _ : state) {
        // Starts again in each pass: with 50 matching items, three passes still report 50, not
        // 150.
        hits = 0;
        for (const auto& entry : entries)
            for (const FoldedText* folded : {&entry->title, &entry->content})
                if (memmem(folded->bytes.data(), folded->bytes.size(), needle.data(), needle.size())) {
                    ++hits;
                    // An item that matches in its title and its content counts once, and its
                    // content is then not scanned.
                    break;
                }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void suggestions(benchmark::State& state, char trigger) {
    const Prepared& p = prepared();
    for (auto _ : state) benchmark::DoNotOptimize(SearchFacets::suggestions(trigger, "", p.fixture.items, {}));
}

void appsPresent(benchmark::State& state) {
    const Prepared& p = prepared();
    // The search rows reuse a list made by this same call, so their times do not include it.
    for (auto _ : state) benchmark::DoNotOptimize(AppFilter::present(p.fixture.items));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("SearchLayout/oneWord", searchLayout, std::string("invoice"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SearchLayout/kindToken", searchLayout, std::string("#links"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SearchLayout/appToken", searchLayout, std::string("@slack"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BrowseLayout", browseLayout)->Unit(benchmark::kMicrosecond);
    // The same word as in SearchLayout/oneWord, so the two rows compare; change both together.
    benchmark::RegisterBenchmark("Memmem/oneWord", memmemBaseline, std::string("invoice"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Suggestions/kinds", suggestions, '#')->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Suggestions/apps", suggestions, '@')->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("AppsPresent", appsPresent)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
