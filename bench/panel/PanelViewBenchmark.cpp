// The panel's root view over a 2,000-item history, offscreen in its translucent panel surface as on screen, each
// beside the layout computation alone in the same run (the least work the same step must do). "Painted" is the window's
// own repaint, as the event loop does it on screen:
//  - one keystroke: the query written, the search run inline, the view laid out again and painted; the layout alone
//    is also timed after each keystroke, for a ratio that both measure in the same moments;
//  - a copy while the panel is open and browsing: a new item copied (the history grows by one per iteration, so the
//    count is fixed), or an older item copied again, which moves it to the top (the history keeps its size); the
//    browse layout read, the view laid out again and painted; beside a plain list of the panel's size and the 50
//    newest titles, painted the same way, that takes the new title on top and drops its last row (the layout alone
//    is far less work than a copy's repaint).
#include "app/gui/look/PanelSurface.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/PopoverView.h"
#include "bench/popover/LoadedHistory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QStringListModel>
#include <QThreadPool>

#include <array>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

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

// Counts the window's repaints (each update request paints what is dirty and hands it to the window system).
class RepaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) ++count;
        return false;
    }
    std::size_t count = 0;
};

// An open panel: its model and view in a translucent panel surface, shown offscreen.
struct OpenPanel {
    bench::InlineRunner runner;
    std::unique_ptr<PopoverModel> model;
    std::unique_ptr<PanelSurface> window = std::make_unique<PanelSurface>(Theme::panelRadius);
    PopoverView* view;
    RepaintCounter repaints;

    OpenPanel() : model(loaded().model(runner, placement())), view(new PopoverView(*model)) {
        window->makeTranslucent();
        window->setContent(view);
        window->installEventFilter(&repaints);
        // As the panel's opening does, and as it has finished by the time anyone types.
        model->layoutSearch().warmIndex();
        for (int round = 0; round < 4; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
        }
        window->show();
        settle();
    }

    // The view's pending layout, then its repaint; a change that paints nothing ends after a few turns.
    void settle() {
        const std::size_t before = repaints.count;
        for (int turn = 0; turn < 4 && repaints.count == before; ++turn) QCoreApplication::processEvents();
    }
};

// The least work a keystroke must do: the layout of its query's results.
PopoverLayout layoutAlone(const char* query) {
    bench::Loaded& l = loaded();
    return PopoverLayout(l.history.items(), SearchQuery::parsing(query, l.apps), l.warmIndex);
}

// Each keystroke is followed by the layout alone for the same query, timed apart: the two meet the same moment of the
// machine, so their ratio holds still while the machine's speed moves both. `vs_layout` is the time of all the
// keystrokes over that of all their layouts (the medians of the two would come from different queries).
void keystrokeUntilPainted(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    OpenPanel panel;
    std::vector<double> keystrokes, layouts;
    std::size_t next = 0;
    for (auto _ : state) {
        const char* query = queries[next++ % queries.size()];
        const Clock::time_point start = Clock::now();
        panel.model->setQuery(query);
        panel.settle();
        const Clock::time_point painted = Clock::now();
        benchmark::DoNotOptimize(layoutAlone(query));
        const Clock::time_point laidOut = Clock::now();
        const std::chrono::duration<double> keystroke = painted - start;
        state.SetIterationTime(keystroke.count());
        keystrokes.push_back(keystroke.count());
        layouts.push_back(std::chrono::duration<double>(laidOut - painted).count());
    }
    state.counters["height"] = panel.view->height();
    state.counters["repaints"] = benchmark::Counter(double(panel.repaints.count), benchmark::Counter::kAvgIterations);
    const double typing = std::accumulate(keystrokes.begin(), keystrokes.end(), 0.0);
    const double layingOut = std::accumulate(layouts.begin(), layouts.end(), 0.0);
    state.counters["layout_us"] = layingOut / double(layouts.size()) * 1e6;
    state.counters["vs_layout"] = typing / layingOut;
}

void keystrokeBaseline_LayoutAlone(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(layoutAlone(queries[next++ % queries.size()]));
}

void newCopyUntilPainted(benchmark::State& state) {
    OpenPanel panel;
    bench::Loaded& l = loaded();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string text = "copied while open " + std::to_string(next++);
        l.history.add(ClipItem{.content = ClipContent::text({.plain = text}), .contentKey = "text:" + text});
        panel.settle();
    }
    state.counters["repaints"] = benchmark::Counter(double(panel.repaints.count), benchmark::Counter::kAvgIterations);
}

// The oldest item, copied again: it moves from beyond the list to its top.
void repeatedCopyUntilPainted(benchmark::State& state) {
    OpenPanel panel;
    bench::Loaded& l = loaded();
    for (auto _ : state) {
        ClipItem again = l.history.items().back();
        again.id = Uuid::random();
        l.history.add(std::move(again));
        panel.settle();
    }
    state.counters["repaints"] = benchmark::Counter(double(panel.repaints.count), benchmark::Counter::kAvgIterations);
}

// A plain list of the panel's size showing the 50 newest titles: a copy puts its title on top and the last row
// goes; the list is painted as the panel is.
void copyBaseline_PlainList(benchmark::State& state) {
    bench::Loaded& l = loaded();
    QStringList titles;
    for (std::size_t i = 0; i < 50 && i < l.history.items().size(); ++i)
        titles << QString::fromStdString(l.history.items()[i].title());
    QStringListModel rows(titles);
    QListView view;
    view.setModel(&rows);
    view.resize(int(placement().metrics.panelWidth), int(placement().maxHeight));
    RepaintCounter repaints;
    view.installEventFilter(&repaints);
    view.show();
    const auto settle = [&] {
        const std::size_t before = repaints.count;
        for (int turn = 0; turn < 4 && repaints.count == before; ++turn) QCoreApplication::processEvents();
    };
    settle();
    std::size_t next = 0;
    for (auto _ : state) {
        rows.insertRow(0);
        rows.setData(rows.index(0), QStringLiteral("copied while open %1").arg(next++));
        rows.removeRow(rows.rowCount() - 1);
        settle();
    }
    state.counters["repaints"] = benchmark::Counter(double(repaints.count), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Keystroke/viewPainted", keystrokeUntilPainted)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Keystroke/baseline_layoutAlone", keystrokeBaseline_LayoutAlone)
        ->Unit(benchmark::kMicrosecond);
    // Past the repeated copies, so that those run over 2,000 items.
    benchmark::RegisterBenchmark("Copy/repeatedViewPainted", repeatedCopyUntilPainted)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Copy/newViewPainted", newCopyUntilPainted)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(300);
    benchmark::RegisterBenchmark("Copy/baseline_plainList", copyBaseline_PlainList)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
