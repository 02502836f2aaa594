// The panel's list on a 2,000-item history (the layout's 50 rows), offscreen at scale 1, beside two baselines of
// the same size drawn in the same run: an empty QListView frame and a QListView of 50 plain-text rows.
//  - rebuild: a list made afresh for the layout (the panel opening) and painted;
//  - update: the selection moves (a model change), the rows are evaluated again and painted;
//  - scroll: the list scrolls by one row and is painted.
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/popover/PopoverModel.h"
#include "app/base/preferences/AppSettings.h"
#include "app/gui/alerts/SystemBeeper.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/list/CappedScrollList.h"
#include "bench/search/Fixtures.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeOtherClipboardManagers.h"
#include "tests/support/ManualTime.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QThreadPool>

#include <cmath>
#include <filesystem>

using namespace vanto;

namespace {

// Built before main runs, and ahead of `size`, which reads it: constants in one source file are
// initialised in the order they are written.
const PopoverMetrics metrics = PopoverMetrics::standard();
// The height is rounded up so that a fractional list height loses no pixel row; the width is cut
// to whole pixels.
const QSize size(int(metrics.contentWidth()), int(std::ceil(metrics.listHeight)));

// Drops each job without calling its callback, so no search result arrives in the middle of a
// measurement.
class DroppingRunner : public SearchRunner {
public:
    void run(Job, QObject*, std::function<void(Result)>) override {}
};

// The members stand in order of dependence: the history takes the clock and the temporary files,
// the settings take the defaults. The model comes last, so it is destroyed before everything it
// was handed.
struct Loaded {
    testing::ManualTime time;
    FakeDefaults defaults;
    TemporaryFiles temporaryFiles{time, std::filesystem::temp_directory_path() / "vanto-bench-list"};
    ClipHistory history{time, time, temporaryFiles};
    AppSettings settings{defaults};
    FakeAnnouncer announcer;
    SystemBeeper beeper;
    FakeOtherClipboardManagers otherManagers;
    DroppingRunner runner;
    std::unique_ptr<PopoverModel> model;

    Loaded() {
        announcer.listening = false;
        const bench::Fixture fixture = bench::shortMixed(2000);
        // Added from last to first, which makes the fixture's first item the most recent addition.
        for (auto item = fixture.items.rbegin(); item != fixture.items.rend(); ++item) history.add(*item);
        // Each round waits for the pool's workers, then delivers what they posted to this thread.
        // A delivered event may start more work, which the next round waits for; work left over
        // would otherwise run inside a measurement.
        for (int round = 0; round < 4; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::sendPostedEvents();
        }
        model = std::make_unique<PopoverModel>(
            history, settings, Placement{},
            PopoverModel::Services{time, announcer, runner, time, beeper, otherManagers, temporaryFiles});
    }
};

// Built on the first call, which must come after main has made the application. All benchmarks
// share this one history and model, so a selection moved by one is still there for the next.
Loaded& loaded() {
    static Loaded instance;
    return instance;
}

// One image for every benchmark, so that allocating it stays out of the figures.
QImage& target() {
    static QImage image(size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Renders at once instead of waiting for a paint event. The fill is part of every figure, the
// baselines' included, so it does not favour either side.
void paint(QWidget& widget) {
    target().fill(Qt::white);
    widget.render(&target());
}

// Holds its own pointer to the layout, which keeps the sections alive while the list takes them
// in.
std::unique_ptr<CappedScrollList> makeList(PopoverModel& model) {
    auto list = std::make_unique<CappedScrollList>(model, PopoverModel::FocusArea::recent);
    list->resize(size);
    list->setCap(metrics.listHeight);
    const std::shared_ptr<const PopoverLayout> layout = model.layoutSearch().layout();
    list->setContent(layout->sections, layout, model.navigation().selection());
    list->show();
    return list;
}

// The list dies at the end of each iteration, so its destruction is timed together with its making
// and painting.
void BM_List_Rebuild(benchmark::State& state) {
    PopoverModel& model = *loaded().model;
    for (auto _ : state) {
        auto list = makeList(model);
        paint(*list);
        benchmark::DoNotOptimize(list.get());
    }
}

// Only the selection changes: the list and the layout are made once, before the loop. The steps
// select rows 1 to 7, then row 0, so two steps in a row never pick the same one. The layout must
// have at least eight rows, as the index is not checked.
void BM_List_Update(benchmark::State& state) {
    PopoverModel& model = *loaded().model;
    auto list = makeList(model);
    const std::shared_ptr<const PopoverLayout> layout = model.layoutSearch().layout();
    const std::vector<Uuid> rows = layout->rowIDs();
    std::size_t step = 0;
    for (auto _ : state) {
        model.navigation().select(rows[++step % 8]);
        list->setContent(layout->sections, layout, model.navigation().selection());
        paint(*list);
    }
}

void BM_List_Scroll(benchmark::State& state) {
    auto list = makeList(*loaded().model);
    QScrollBar& bar = *list->scrollArea().verticalScrollBar();
    int y = 0;
    for (auto _ : state) {
        // The remainder keeps y between 0 and the bar's maximum. With a maximum of 100 and rows of
        // 30, y goes 30, 60, 90, then 120 % 101 = 19. A list that fits has a maximum of 0 and
        // stays at 0.
        y = (y + int(Theme::rowHeight)) % (bar.maximum() + 1);
        bar.setValue(y);
        paint(*list);
    }
}

void BM_ListView_EmptyFrame(benchmark::State& state) {
    QListView view;
    view.resize(size);
    view.show();
    for (auto _ : state) paint(view);
}

// The view does not own its model, so `rows` must outlive it; callers declare `rows` first for
// that reason.
std::unique_ptr<QListView> plainRows(QStringListModel& rows) {
    QStringList titles;
    const std::vector<ClipItem>& items = loaded().history.items();
    for (std::size_t i = 0; i < 50 && i < items.size(); ++i) titles << QString::fromStdString(items[i].title());
    rows.setStringList(titles);
    auto view = std::make_unique<QListView>();
    view->setModel(&rows);
    view->resize(size);
    view->show();
    return view;
}

// Moves through the same eight positions as BM_List_Update, so the two figures compare like with
// like.
void BM_ListView_PlainRows(benchmark::State& state) {
    QStringListModel rows;
    auto view = plainRows(rows);
    std::size_t step = 0;
    for (auto _ : state) {
        view->setCurrentIndex(rows.index(int(++step % 8)));
        paint(*view);
    }
}

void BM_ListView_PlainRowsScroll(benchmark::State& state) {
    QStringListModel rows;
    auto view = plainRows(rows);
    QScrollBar& bar = *view->verticalScrollBar();
    int y = 0;
    for (auto _ : state) {
        // Where the view scrolls by item, Qt's usual mode, the bar counts rows, so a step of 1
        // matches the row height added in BM_List_Scroll.
        y = (y + 1) % (bar.maximum() + 1);
        bar.setValue(y);
        paint(*view);
    }
}

}  // namespace

// Benchmarks run in the order of registration, so each baseline is reported ahead of the list
// figures it is held against.
BENCHMARK(BM_ListView_EmptyFrame);
BENCHMARK(BM_ListView_PlainRows);
BENCHMARK(BM_List_Rebuild);
BENCHMARK(BM_List_Update);
BENCHMARK(BM_ListView_PlainRowsScroll);
BENCHMARK(BM_List_Scroll);

int main(int argc, char** argv) {
    // Must be set before the application is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt has already taken its own arguments out of argv and this call takes out the library's, so
    // whatever remains is unknown and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
