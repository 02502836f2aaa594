// How long the panel takes to open: from the hot key (sent with XTest) to the first paint of the panel's window over
// a history of 2,000 items, with an accessible text window in front, and again with a hostile text (a megabyte on
// one line, one character of four megabytes, right-to-left or emoji text) as the newest of them, and with 256 KB of
// right-to-left text newest beside 256 KB of plain text (vs_plain: the ratio of their p50); the baseline is
// the same key showing a bare window of the panel's size, so the difference is what the opening adds (the clipboard
// poll, the caret lookup, the model and the view). And the caret lookup alone, with the text window accessible and
// without (an application that is not on the accessibility bus). And a paste from the panel: from Return in the
// open panel until the top item's text is in the text window, against the paster alone pasting the same item into
// the same window; the difference is the hand-off (the panel closing and the keys going back to the window).
//
// The program runs itself again inside a session of its own: a private X display (xvfb-run) with openbox, the
// isolation wrapper's bus and the accessibility bus. Counters: p50 and max in milliseconds.

#include "app/gui/look/ViewEnvironment.h"
#include "app/gui/panel/CaretLocator.h"
#include "app/gui/views/PopoverView.h"
#include "app/gui/windowing/ScreenSpace.h"
#include "bench/support/BenchDesktop.h"
#include "bench/support/IsolatedSession.h"
#include "core/settings/ModifierFlags.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/TimerFdScheduler.h"
#include "tests/app/gui/panel/HostileTexts.h"
#include "tests/app/gui/panel/PanelSession.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vanto;
using namespace vanto::testing;

using bench::Desktop;
using bench::waitFor;

namespace {

constexpr int historyItems = 2000;
// The stored key codes of V and Return.
constexpr std::uint32_t vKey = 9;
constexpr std::uint32_t returnKey = 36;

// The panel and its real services, in real time, over 2,000 items of text.
struct Bench {
    Bench() {
        ViewEnvironment::shared().setInputShape(&rig.inputShape);
        for (int index = 0; index < historyItems; ++index)
            rig.history.add(
                ClipItem{.content = ClipContent::text(
                             RichText{.plain = "Copied text number " + std::to_string(index) + ", with a few words"}),
                         .contentKey = "text:" + std::to_string(index)});
        rig.announcer.listening = false;
    }

    SystemClock clock;
    TimerFdScheduler scheduler;
    PanelRig rig{clock, scheduler, [](PopoverModel& model) { return new PopoverView(model); }};
};

Bench& bench() {
    // Never destroyed, as the application is not: the panel's window is kept between openings, and at exit it
    // would outlive the thread storage Qt needs to take it down.
    static Bench* bench = new Bench;
    return *bench;
}

// Records when a window is first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<QWidget*()> target) : m_target(std::move(target)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted && watched == m_target()) painted = true;
        return false;
    }

private:
    std::function<QWidget*()> m_target;
};

// The newest text of an opening, of one size: right-to-left, and plain for its floor.
const HostileText plainText{"Plain256KB", [] { return repeated("Copied words on one line of plain text ", 256'000); }};
const HostileText rightToLeftText{"RightToLeft256KB", [] { return repeated("مرحبا بالعالم שלום עולם ", 256'000); }};

// The p50 of the rows run so far, by the name of their newest text.
std::map<std::string, double>& p50s() {
    static std::map<std::string, double> figures;
    return figures;
}

void report(benchmark::State& state, std::vector<double> milliseconds, const HostileText* hostile = nullptr) {
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    const double p50 = milliseconds[milliseconds.size() / 2];
    state.counters["p50_ms"] = p50;
    state.counters["max_ms"] = milliseconds.back();
    if (!hostile) return;
    p50s()[hostile->name] = p50;
    if (hostile == &rightToLeftText && p50s().contains(plainText.name))
        state.counters["vs_plain"] = p50 / p50s()[plainText.name];
}

// From the hot key to the first paint: of the panel, or of a bare window of the panel's size, made afresh each time
// as the panel's window is; with the hostile text, if any, as the newest copy.
void hotKeyToFirstPaint(benchmark::State& state, bool opensPanel, const HostileText* hostile = nullptr) {
    PanelRig& b = bench().rig;
    std::optional<Uuid> added;
    if (hostile)
        added = b.history
                    .add(ClipItem{.content = ClipContent::text({.plain = hostile->text()}),
                                  .contentKey = std::string("hostile:") + hostile->name})
                    .id;
    TextWindow text(true);
    if (!text.isReady() || !waitFor([&] { return b.workspace.keyboardFocusProcess() == text.pid(); })) {
        state.SkipWithError("the text window did not start");
        return;
    }
    QPointer<QWidget> bare;
    const auto target = [&]() -> QWidget* { return opensPanel ? b.controller.presenter().window() : bare.data(); };
    b.hotKeys.registerHotKey(b.settings.hotKey(), [&] {
        if (opensPanel) {
            b.controller.toggle();
            return;
        }
        bare = new QWidget(
            nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
        bare->resize(300 + 8 + 64, 400 + 64);
        bare->show();
    });
    std::vector<double> milliseconds;
    for (auto _ : state) {
        FirstPaint paint(target);
        QElapsedTimer elapsed;
        elapsed.start();
        if (!b.keys.postKeystroke(vKey, ModifierFlags::control | ModifierFlags::shift) ||
            !waitFor([&] { return paint.painted; })) {
            state.SkipWithError("nothing was painted");
            return;
        }
        const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        milliseconds.push_back(seconds * 1000);
        b.controller.closePopover("action");
        if (bare) bare->deleteLater();
        // The window manager hands the keys back to the text window.
        waitFor([&] { return b.workspace.keyboardFocusProcess() == text.pid(); }, 2000);
    }
    b.hotKeys.unregister();
    if (added) b.history.remove(*added);
    report(state, milliseconds, hostile);
}

void caretLookup(benchmark::State& state, bool accessible) {
    PanelRig& b = bench().rig;
    TextWindow text(accessible);
    if (!text.isReady() || !waitFor([&] { return b.workspace.keyboardFocusProcess() == text.pid(); })) {
        state.SkipWithError("the text window did not start");
        return;
    }
    CaretLocator locator({b.textAccessibility, b.workspace, b.accessibility, b.screens, bench().clock,
                          QCoreApplication::applicationPid()});
    const ScreenSpace space(b.screens.screens());
    // The application registers on the accessibility bus a moment after its window shows.
    if (accessible && !waitFor([&] { return locator.caretRect(space, false).has_value(); })) {
        state.SkipWithError("no caret found");
        return;
    }
    std::vector<double> milliseconds;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        const std::optional<QRectF> caret = locator.caretRect(space, false);
        milliseconds.push_back(static_cast<double>(elapsed.nsecsElapsed()) / 1e6);
        if (caret.has_value() != accessible) {
            state.SkipWithError("unexpected answer");
            return;
        }
    }
    report(state, milliseconds);
}

// From Return in the panel, or from the paster's own call, until the top item's text has arrived in the text window.
void pasteToText(benchmark::State& state, bool fromPanel) {
    PanelRig& b = bench().rig;
    TextWindow text(true);
    const auto textHasKeys = [&] { return b.workspace.keyboardFocusProcess() == text.pid(); };
    if (!text.isReady() || !waitFor(textHasKeys)) {
        state.SkipWithError("the text window did not start");
        return;
    }
    const ClipItem item = b.history.items().front();
    const std::string pasted = item.content.asRichText()->plain;
    b.hotKeys.registerHotKey(b.settings.hotKey(), [&] { b.controller.toggle(); });
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const std::string expected = text.text() + pasted;
        if (fromPanel) {
            state.PauseTiming();
            const bool open = b.keys.postKeystroke(vKey, ModifierFlags::control | ModifierFlags::shift) && waitFor([&] {
                                  QWidget* window = b.controller.presenter().window();
                                  return window && window->windowHandle()->isActive();
                              });
            state.ResumeTiming();
            if (!open) {
                state.SkipWithError("the panel did not open");
                break;
            }
        }
        QElapsedTimer elapsed;
        elapsed.start();
        if (fromPanel)
            b.keys.postKeystroke(returnKey, 0);
        else
            b.paster.paste(item, PasteOptions{.targetProcessID = text.pid()}, [](const PasteReport&) {});
        if (!waitFor([&] { return text.text() == expected; })) {
            state.SkipWithError("the text did not arrive");
            break;
        }
        const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        milliseconds.push_back(seconds * 1000);
        waitFor(textHasKeys, 2000);
    }
    b.hotKeys.unregister();
    report(state, milliseconds);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = bench::runInsideSession("x11", true, argc, argv)) return *exitCode;
    // Never destroyed: Qt's own windows would outlive the thread storage they need at exit.
    new QApplication(argc, argv);
    // Listing the cases needs no desktop.
    std::optional<Desktop> desktop;
    if (!bench::isListingOnly(argc, argv) && !desktop.emplace().isReady) {
        std::fprintf(stderr, "bench_panel: no window manager or accessibility bus\n");
        return 1;
    }
    for (const bool opensPanel : {false, true})
        benchmark::RegisterBenchmark(opensPanel ? "HotKeyToFirstPaint/Panel" : "HotKeyToFirstPaint/BareWindow",
                                     [opensPanel](benchmark::State& state) { hotKeyToFirstPaint(state, opensPanel); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    std::vector<const HostileText*> newest{&plainText, &rightToLeftText};
    for (const HostileText& hostile : hostileTexts) newest.push_back(&hostile);
    for (const HostileText* hostile : newest)
        benchmark::RegisterBenchmark((std::string("HotKeyToFirstPaint/Panel/") + hostile->name).c_str(),
                                     [hostile](benchmark::State& state) { hotKeyToFirstPaint(state, true, hostile); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const bool fromPanel : {false, true})
        benchmark::RegisterBenchmark(fromPanel ? "PasteToText/ReturnInThePanel" : "PasteToText/PasterAlone",
                                     [fromPanel](benchmark::State& state) { pasteToText(state, fromPanel); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const bool accessible : {false, true})
        benchmark::RegisterBenchmark(accessible ? "CaretLookup/Accessible" : "CaretLookup/NotOnTheBus",
                                     [accessible](benchmark::State& state) { caretLookup(state, accessible); })
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
