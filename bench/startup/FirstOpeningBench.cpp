// How much longer the first opening of the panel takes than later ones, in the real vanto: started afresh with the
// sample history (`--seed`) and fresh settings, as after onboarding, it is opened with the real hot key (sent with
// XTest) eight times, a second after capture starts; each opening is timed from the key to the log's line of the
// panel's first paint, and closed with the hot key again. The baseline is the later openings of the same start.
// Then the same from a first start: onboarding is taken to its last page with Return (its default buttons), and the
// hot key there ends onboarding and opens the panel a moment later (by design); those openings are timed from the
// panel's request to its first paint, as the log says.
//
// The program runs itself again inside a session of its own: a private X display (xvfb-run) and the isolation
// wrapper's bus. Counters: first_ms, the first opening; later_ms, the median of the seven others; first_vs_later.

#include "bench/support/IsolatedSession.h"
#include "bench/support/Median.h"
#include "bench/support/SmokePass.h"
#include "core/settings/ModifierFlags.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/X11KeyInjection.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace vanto;
using namespace vanto::bench;

namespace {

// The smoke pass opens it twice: a first opening and one later.
const int openingCount = measuredOr(8, 2);
// The stored key code of V; the hot key is Ctrl+Shift+V.
constexpr std::uint32_t vKey = 9;
constexpr std::uint32_t returnKey = 36;
constexpr std::uint64_t hotKeyModifiers = ModifierFlags::control | ModifierFlags::shift;

// The real vanto with its log (standard error) collected.
class Vanto {
public:
    explicit Vanto(bool isOnboarded) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vanto";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (isOnboarded) {
            QFile defaults(folder + "/app.vanto.Vanto.json");
            defaults.open(QIODevice::WriteOnly);
            defaults.write(R"({"onboarded": {"type": "bool", "value": true}})");
            defaults.close();
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_MESSAGE_PATTERN", "%{message}");
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(VANTO_EXECUTABLE, {"--seed"});
    }
    ~Vanto() {
        m_process.terminate();
        m_process.waitForFinished(30000);
    }

    // Reads the log until `condition` holds; false after ten seconds.
    bool readUntil(const std::function<bool()>& condition) {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > 10000 || m_process.state() == QProcess::NotRunning) return false;
            if (m_process.waitForReadyRead(50)) m_log += m_process.readAllStandardError();
        }
        return true;
    }
    qsizetype count(const char* line) const { return m_log.count(line); }
    // The time of the last opening, from the panel's request to its first paint.
    double lastPaintMilliseconds() const {
        const QByteArray line = "Popover painted ";
        const qsizetype at = m_log.lastIndexOf(line) + line.size();
        return m_log.mid(at, m_log.indexOf(' ', at) - at).toDouble();
    }

private:
    QProcess m_process;
    QByteArray m_log;
};

void settle(int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Opens the panel eight times with the hot key, as above; `afterOnboarding` takes a first start through onboarding
// first and times each opening from its request instead.
void timeOpenings(benchmark::State& state, bool afterOnboarding) {
    SystemClock clock;
    X11KeyInjection keys(clock);
    double first = 0, later = 0;
    for (auto _ : state) {
        Vanto vanto(!afterOnboarding);
        if (!vanto.readUntil([&] { return vanto.count("Watching the clipboard") > 0; })) {
            state.SkipWithError("vanto did not start capture");
            return;
        }
        // The hot key is registered before capture starts: the smoke pass need not wait for the start's work to end.
        settle(measuredOr(1000, 200));
        if (afterOnboarding) {
            for (int page = 0; page < 2; ++page) {
                keys.postKeystroke(returnKey, 0);
                settle(500);
            }
        }
        std::vector<double> milliseconds;
        for (int opening = 1; opening <= openingCount; ++opening) {
            QElapsedTimer elapsed;
            elapsed.start();
            if (!keys.postKeystroke(vKey, hotKeyModifiers) ||
                !vanto.readUntil([&] { return vanto.count("Popover painted ") == opening; })) {
                state.SkipWithError("the panel was not painted");
                return;
            }
            milliseconds.push_back(afterOnboarding ? vanto.lastPaintMilliseconds()
                                                   : static_cast<double>(elapsed.nsecsElapsed()) / 1e6);
            keys.postKeystroke(vKey, hotKeyModifiers);
            if (!vanto.readUntil([&] { return vanto.count("Popover closed") == opening; })) {
                state.SkipWithError("the panel did not close");
                return;
            }
            settle(measuredOr(300, 100));
        }
        state.SetIterationTime(milliseconds.front() / 1000);
        first += milliseconds.front();
        later += median(std::vector<double>(milliseconds.begin() + 1, milliseconds.end()));
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first / runs;
    state.counters["later_ms"] = later / runs;
    state.counters["first_vs_later"] = first / later;
}
void BM_FirstOpening(benchmark::State& state) {
    timeOpenings(state, false);
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(measuredOr(3, 1));

void BM_OpeningAfterOnboarding(benchmark::State& state) {
    timeOpenings(state, true);
}
BENCHMARK(BM_OpeningAfterOnboarding)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(measuredOr(3, 1));

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = bench::runInsideSession("x11", true, argc, argv)) return *exitCode;
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
