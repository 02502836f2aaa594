// A right-click on a text row: the item's context menu built for texts of 10 KB to 10 MB, beside a baseline made in
// the same run, a menu of as many plain entries.
#include "app/gui/views/item/ItemContextMenu.h"
#include "bench/popover/LoadedHistory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

using namespace vanto;

namespace {

// Wrapped prose with curly quotes, so that every clean-up would change it.
std::string prose(std::size_t bytes) {
    const std::string paragraph =
        "The “quick” brown fox jumps over the lazy dog, and the dog, who had seen it all before, does not\n"
        "move; it only says ‘again’ and goes back to sleep under the table in the warm kitchen.\n\n";
    std::string text;
    text.reserve(bytes + paragraph.size());
    while (text.size() < bytes) text += paragraph;
    text.resize(bytes);
    return text;
}

// The texts, by size, in a history with a model over it.
struct Menus {
    std::map<std::int64_t, ClipItem> items;
    std::unique_ptr<bench::Loaded> loaded;
    bench::InlineRunner runner;
    std::unique_ptr<PopoverModel> model;

    Menus() {
        bench::Fixture fixture{"prose", {}};
        for (const std::int64_t bytes : {10'000, 100'000, 1'000'000, 10'000'000}) {
            const ClipItem item{.content = ClipContent::text(RichText{.plain = prose(std::size_t(bytes))}),
                                .contentKey = "text:" + std::to_string(bytes)};
            items[bytes] = item;
            fixture.items.push_back(item);
        }
        loaded = std::make_unique<bench::Loaded>(fixture);
        model = loaded->model(runner);
    }
};

Menus& menus() {
    static Menus instance;
    return instance;
}

void BM_PlainMenu(benchmark::State& state) {
    for (auto _ : state) {
        QMenu menu;
        for (int entry = 0; entry < 10; ++entry) menu.addAction(QStringLiteral("Entry"));
        benchmark::DoNotOptimize(menu.actions().size());
    }
}

void BM_ItemMenu(benchmark::State& state) {
    Menus& all = menus();
    const ClipItem& item = all.items.at(state.range(0));
    for (auto _ : state) {
        const std::unique_ptr<QMenu> menu = ItemContextMenu::make(*all.model, item);
        benchmark::DoNotOptimize(menu->actions().size());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_PlainMenu);
BENCHMARK(BM_ItemMenu)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
