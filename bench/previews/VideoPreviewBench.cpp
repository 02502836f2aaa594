// The main thread's longest stall while a video preview opens, plays for a while and closes, as pressing Space on
// a video item and then moving on does: a video in memory that is no video (random bytes named WebM) and one that
// plays (one second of VP8 in WebM), against the same rounds with an empty view in its place (the baseline: what
// the machine's load alone delays the main thread by). A heartbeat timer on the main thread fires every
// millisecond; the longest gap between two beats is the stall of that round. The first round of a process pays for
// loading the player (Qt Multimedia, GStreamer and its plugins, OpenGL): run one case per process
// (--benchmark_filter) to see it as "first"; text and the style's icons are loaded before, as the panel around a
// preview has loaded them. "residentMB" is the process's resident memory once every round's preview has closed,
// against "residentBeforeMB" before the first.
//
// Needs an X display with a window manager (DISPLAY), like the playback test.

#include "app/gui/previews/VideoPlayerView.h"

#include "bench/support/SmokePass.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace vanto;

namespace {

// Long enough for the valid video to play through.
const int openMilliseconds = bench::measuredOr(1500, 500);

ClipHistory::Blob validVideo() {
    QFile file(QStringLiteral(VANTO_PREVIEWS_DATA "/ball.webm"));
    file.open(QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    return std::make_shared<const Bytes>(data.begin(), data.end());
}

ClipHistory::Blob malformedVideo() {
    Bytes bytes(3'000'000);
    QRandomGenerator random(59);
    for (auto& byte : bytes) byte = std::uint8_t(random.generate());
    return std::make_shared<const Bytes>(std::move(bytes));
}

double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * 4096 / 1e6;
}

// The longest gap between beats of a millisecond timer on the main thread while it runs.
class StallMeter {
public:
    StallMeter() {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(1);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_last = m_clock.elapsed();
        m_beat.start();
    }
    // Counts the time since the last beat too.
    qint64 longest() {
        beat();
        return m_longest;
    }

private:
    void beat() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_beat;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<QWidget> emptyView(const ClipHistory::Blob&, QWidget* parent) {
    return std::make_unique<QWidget>(parent);
}

std::unique_ptr<QWidget> videoView(const ClipHistory::Blob& bytes, QWidget* parent) {
    return std::make_unique<VideoPlayerView>(VideoInMemory{bytes, "org.webmproject.webm"}, Uuid::random(), parent);
}

void BM_VideoPreviewStall(benchmark::State& state, ClipHistory::Blob (*video)(),
                          std::unique_ptr<QWidget> (*make)(const ClipHistory::Blob&, QWidget*)) {
    const ClipHistory::Blob bytes = video();
    QWidget window;
    window.resize(600, 470);
    window.show();
    QToolButton warm(&window);
    warm.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    warm.setIcon(warm.style()->standardIcon(QStyle::SP_MediaPlay));
    warm.setText(QStringLiteral("0:00 / 0:00"));
    warm.show();
    runFor(200);
    const double residentBefore = residentMegabytes();
    double first = -1;
    double longest = 0;
    for (auto _ : state) {
        StallMeter meter;
        // Pressed in an event, as Space is.
        std::unique_ptr<QWidget> view;
        QTimer::singleShot(0, &window, [&] {
            view = make(bytes, &window);
            view->resize(576, 380);
            view->show();
        });
        runFor(openMilliseconds);
        QTimer::singleShot(0, &window, [&] { view.reset(); });
        runFor(100);
        const double stall = double(meter.longest());
        if (first < 0) first = stall;
        longest = std::max(longest, stall);
        state.SetIterationTime(stall / 1000);
    }
    state.counters["firstMs"] = first;
    state.counters["longestMs"] = longest;
    state.counters["residentBeforeMB"] = residentBefore;
    state.counters["residentMB"] = residentMegabytes();
}
BENCHMARK_CAPTURE(BM_VideoPreviewStall, baseline, validVideo, emptyView)
    ->UseManualTime()
    ->Iterations(bench::measuredOr(5, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoPreviewStall, malformed, malformedVideo, videoView)
    ->UseManualTime()
    ->Iterations(bench::measuredOr(5, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoPreviewStall, valid, validVideo, videoView)
    ->UseManualTime()
    ->Iterations(bench::measuredOr(5, 1))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
