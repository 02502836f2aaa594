// The panel's root view over a 2,000-item history, offscreen, each beside the layout computation alone in the
// same run (the least work the same step must do):
//  - one keystroke: the query written, the search run inline, the view laid out again and the whole panel painted;
//  - a history change while the panel is open and browsing: an item copied, the browse layout read, the view laid
//    out again and painted.
#include "app/views/PopoverView.h"
#include "bench/popover/LoadedHistory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <memory>
#include <string>

using namespace vanto;

namespace {

constexpr std::array<const char*, 8> queries = {"inv",       "invo",   "invoice",  "quarterly", "quarterly report",
                                                "managment", "review", "xylophone"};

bench::Loaded& loaded() {
    static bench::Loaded history(bench::shortMixed(2000));
    return history;
}

Placement placement() {
    Placement placement;
    placement.maxHeight = 620;
    return placement;
}

// An open panel: its model and view, shown offscreen, and a frame to paint into.
struct OpenPanel {
    bench::InlineRunner runner;
    std::unique_ptr<PopoverModel> model;
    std::unique_ptr<PopoverView> view;
    QImage frame;

    OpenPanel() : model(loaded().model(runner, placement())), view(std::make_unique<PopoverView>(*model)) {
        view->show();
        settle();
    }

    // The view's pending layout, then the frame.
    void settle() { QCoreApplication::processEvents(); }
    void paint() {
        if (frame.size() != view->size()) frame = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        view->render(&painter);
    }
};

void keystrokeUntilPainted(benchmark::State& state) {
    OpenPanel panel;
    std::size_t next = 0;
    for (auto _ : state) {
        panel.model->setQuery(queries[next++ % queries.size()]);
        panel.settle();
        panel.paint();
    }
    state.counters["height"] = panel.view->height();
}

void keystrokeBaseline_LayoutAlone(benchmark::State& state) {
    bench::Loaded& l = loaded();
    std::size_t next = 0;
    for (auto _ : state) {
        const SearchQuery search = SearchQuery::parsing(queries[next++ % queries.size()], l.apps);
        benchmark::DoNotOptimize(PopoverLayout(l.history.items(), search, l.warmIndex));
    }
}

void historyChangeUntilPainted(benchmark::State& state) {
    OpenPanel panel;
    bench::Loaded& l = loaded();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string text = "copied while open " + std::to_string(next++);
        l.history.add(ClipItem{.content = ClipContent::text({.plain = text}), .contentKey = "text:" + text});
        panel.settle();
        panel.paint();
    }
}

void historyChangeBaseline_LayoutAlone(benchmark::State& state) {
    bench::Loaded& l = loaded();
    for (auto _ : state) benchmark::DoNotOptimize(PopoverLayout(l.history.items(), SearchQuery(), SearchIndex()));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Keystroke/viewPainted", keystrokeUntilPainted)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Keystroke/baseline_layoutAlone", keystrokeBaseline_LayoutAlone)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HistoryChange/viewPainted", historyChangeUntilPainted)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HistoryChange/baseline_layoutAlone", historyChangeBaseline_LayoutAlone)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
