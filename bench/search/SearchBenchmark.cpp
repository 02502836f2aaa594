// Index builds, updates, copies and queries over the fixtures, each query beside a plain memmem pass over the same
// folded bytes (the floor any byte search has to pay).

#include "bench/search/Fixtures.h"
#include "core/search/FoldedQuery.h"
#include "core/search/FuzzyMatch.h"
#include "core/search/SearchHighlight.h"
#include "core/search/SearchIndex.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

using namespace vanto;

namespace {

struct Prepared {
    bench::Fixture fixture;
    SearchIndex index;
};

const Prepared& prepared(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Prepared>> cache;
    auto& slot = cache[name];
    if (!slot) {
        static const std::map<std::string, std::function<bench::Fixture()>> makers = {
            {"short", [] { return bench::shortMixed(); }},
            {"large", [] { return bench::largeTexts(); }},
            {"nonascii", [] { return bench::nonASCII(); }},
            {"images", [] { return bench::imagesWithText(); }},
        };
        slot = std::make_unique<Prepared>(Prepared{makers.at(name)(), SearchIndex()});
        slot->index.update(slot->fixture.items);
    }
    return *slot;
}

// What the layout does with a query: the exact tiers for every item, the fuzzy ones for the misses when fewer
// than five items matched exactly.
std::size_t search(const SearchIndex& index, const std::vector<ClipItem>& items, std::string_view text) {
    auto query = FoldedQuery::fromText(text);
    std::size_t hits = 0;
    std::vector<std::shared_ptr<const SearchIndex::Entry>> misses;
    for (const ClipItem& item : items) {
        if (!item.isSearchable()) continue;
        auto entry = index.entry(item);
        if (FuzzyMatch::exact(*entry, *query))
            ++hits;
        else
            misses.push_back(std::move(entry));
    }
    if (hits < 5)
        for (const auto& entry : misses)
            if (FuzzyMatch::fuzzy(*entry, *query)) ++hits;
    return hits;
}

std::size_t memmemPass(const std::vector<const FoldedText*>& texts, const std::vector<std::uint8_t>& needle) {
    std::size_t hits = 0;
    for (const FoldedText* text : texts)
        if (memmem(text->bytes.data(), text->bytes.size(), needle.data(), needle.size())) ++hits;
    return hits;
}

void coldBuild(benchmark::State& state, std::string name) {
    const auto& items = prepared(name).fixture.items;
    for (auto _ : state) {
        SearchIndex index;
        index.update(items);
        benchmark::DoNotOptimize(index.count());
    }
}

void incrementalUpdate(benchmark::State& state, std::string name) {
    const Prepared& p = prepared(name);
    std::vector<ClipItem> items = p.fixture.items;
    items.insert(items.begin(), ClipItem{.content = ClipContent::text({.plain = "A new copy of the quarterly report"}),
                                         .contentKey = "bench:new"});
    items.pop_back();
    for (auto _ : state) {
        SearchIndex index = p.index;
        index.update(items);
        benchmark::DoNotOptimize(index.count());
    }
}

void indexCopy(benchmark::State& state, std::string name) {
    const Prepared& p = prepared(name);
    for (auto _ : state) {
        SearchIndex copy = p.index;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["items"] = static_cast<double>(p.index.count());
}

void indexCopyOfSize(benchmark::State& state) {
    bench::Fixture fixture = bench::shortMixed(static_cast<std::size_t>(state.range(0)));
    SearchIndex index;
    index.update(fixture.items);
    for (auto _ : state) {
        SearchIndex copy = index;
        benchmark::DoNotOptimize(copy);
    }
}

void query(benchmark::State& state, std::string name, std::string text) {
    const Prepared& p = prepared(name);
    std::size_t hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = search(p.index, p.fixture.items, text));
    state.counters["hits"] = static_cast<double>(hits);
}

void memmemBaseline(benchmark::State& state, std::string name, std::string text) {
    const Prepared& p = prepared(name);
    std::vector<std::shared_ptr<const SearchIndex::Entry>> entries;
    std::vector<const FoldedText*> texts;
    for (const ClipItem& item : p.fixture.items) {
        if (!item.isSearchable()) continue;
        entries.push_back(p.index.entry(item));
        texts.push_back(&entries.back()->title);
        texts.push_back(&entries.back()->content);
        if (entries.back()->imageText) texts.push_back(&*entries.back()->imageText);
    }
    auto needle = FoldedQuery::fromText(text)->phrase;
    std::size_t hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = memmemPass(texts, needle));
    state.counters["hits"] = static_cast<double>(hits);
}

// Twelve rows of a result list, highlighted as they are drawn.
void highlight(benchmark::State& state, std::string name, std::string text) {
    const Prepared& p = prepared(name);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < 12; ++i) rows.push_back(p.fixture.items[i * 7].title());
    for (auto _ : state)
        for (const std::string& row : rows) benchmark::DoNotOptimize(SearchHighlight::ranges(row, text));
}

const std::pair<const char*, const char*> queries[] = {
    {"hit", "invoice"},    {"miss", "xylophone"}, {"fiveWords", "review the quarterly report please"},
    {"typo", "managment"}, {"initials", "qr"},    {"letters", "qtrly"},
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const char* name : {"short", "large", "nonascii", "images"}) {
        std::string n = name;
        benchmark::RegisterBenchmark(("ColdBuild/" + n).c_str(), coldBuild, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("IncrementalUpdate/" + n).c_str(), incrementalUpdate, n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("IndexCopy/" + n).c_str(), indexCopy, n);
        for (auto [label, text] : queries) {
            std::string suffix = n + "/" + label;
            benchmark::RegisterBenchmark(("Query/" + suffix).c_str(), query, n, std::string(text))
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Memmem/" + suffix).c_str(), memmemBaseline, n, std::string(text))
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark(("Highlight12Rows/" + n).c_str(), highlight, n, std::string("qtrly"))
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("IndexCopyOfSize", indexCopyOfSize)->Arg(100)->Arg(2000)->Arg(20000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
