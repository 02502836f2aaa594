// How long the real vanto takes from its process start until it watches the clipboard with a history of 2000
// stored items, beside HistoryStore::loadAll of the same file and the bare start of the executable (`--help`) in
// the same run; and how much memory it holds then. Then the same start with 100,000 rows in the file (the same
// newest 2000 and 98,000 older ones, all within the retention), which the limits cut back to those 2000: its
// time and memory are also given as ratios to the 2000-row start of the same run.
//
// The program runs itself again inside a session of its own (a private X display through xvfb-run, and the
// isolation wrapper's bus and unlocked keyring), where it stores the history key and writes the history file
// before measuring. The first clipboard poll follows the start of capture after one poll interval (0.4 s).
//
// Counters of BM_StartToCapture: rss_MiB, the resident memory once capture runs; first_poll_ms, the mean time to
// the first poll. BM_StartToCaptureOversized adds time_vs_2000 and rss_vs_2000. BM_IdleCpu and its floor,
// BM_IdleFloor: cpu_percent of one core and wakeups_per_s while idle.

#include "bench/support/IsolatedSession.h"
#include "bench/support/ResidentMemory.h"
#include "core/model/ItemJson.h"
#include "core/store/HistoryStore.h"
#include "core/store/KeychainKey.h"
#include "core/store/SealedBox.h"
#include "platform/linux/SecretServiceKeyring.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <sqlite3.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace vanto;

namespace {

constexpr int storedItems = 2000;
constexpr int oversizedRows = 100'000;
// Every twentieth item is an image with its bytes, as copies of screenshots are.
constexpr int imageEvery = 20;
constexpr std::size_t imageBytes = 256 * 1024;
constexpr double pollInterval = 0.4;

std::filesystem::path historyFile() {
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
           "vanto" / "History.sqlite";
}

// About 1 KB of prose, different for every item.
std::string prose(int seed) {
    static const char* words[] = {"the",   "history", "keeps", "what",  "you",  "copied", "from",
                                  "every", "window",  "of",    "your",  "desk", "and",    "lets",
                                  "paste", "it",      "again", "later", "with"};
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string text;
    while (text.size() < 1000) {
        text += words[random() % std::size(words)];
        text += random() % 12 == 0 ? ".\n" : " ";
    }
    return text;
}

ClipItem storedItem(int index, Date copiedAt) {
    if (index % imageEvery != 0)
        return ClipItem{.content = ClipContent::text(RichText{.plain = prose(index)}),
                        .contentKey = "text:" + std::to_string(index),
                        .copiedAt = copiedAt,
                        .sourceAppName = "Text Editor",
                        .sourceBundleID = "org.gnome.TextEditor"};
    return ClipItem{.content = ClipContent::media(MediaInfo{.name = "Screenshot " + std::to_string(index),
                                                            .art = MediaInfo::Art::photo,
                                                            .typeIdentifier = "public.png",
                                                            .pixelWidth = 1920,
                                                            .pixelHeight = 1080,
                                                            .byteCount = static_cast<std::int64_t>(imageBytes)}),
                    .contentKey = "image:" + std::to_string(index),
                    .copiedAt = copiedAt};
}

std::filesystem::path templateFile(int rows) {
    return historyFile().parent_path() / ("History-" + std::to_string(rows) + ".template");
}

// The rows that follow the 2000 items, older than all of them: a second apart, inside the retention. Written in one
// transaction, as the store's own saves would take minutes.
void appendOlderRows(const std::filesystem::path& file, const SymmetricKey& key, Date oldest) {
    sqlite3* connection = nullptr;
    if (sqlite3_open(file.c_str(), &connection) != SQLITE_OK) throw std::runtime_error("cannot open the copy");
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO items (id, copied_at, pinned, payload) VALUES (?, ?, 0, ?)", -1,
                       &insert, nullptr);
    for (int index = storedItems; index < oversizedRows; ++index) {
        ClipItem item = storedItem(index * imageEvery + 1, oldest - (index - storedItems + 1));
        const std::string json = ItemJson::encode(item);
        const Bytes payload =
            SealedBox::seal(key, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
        const std::string id = item.id.text();
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, item.copiedAt.unixSeconds());
        sqlite3_bind_blob(insert, 3, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(connection));
    }
    sqlite3_finalize(insert);
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(connection, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
}

// The session's key (as vanto will find it) and the two history files, written once as templates: the newest item
// a minute old, each earlier one of the 2000 a minute before.
const SymmetricKey& preparedHistory() {
    static const SymmetricKey key = [] {
        SecretServiceKeyring keyring;
        const SymmetricKey made =
            KeychainKey::loadOrCreate(keyring, "app.vanto.Vanto", KeychainKey::historyAccount, false);
        const Date now = Date::fromUnix(static_cast<double>(std::time(nullptr)));
        {
            HistoryStore store(historyFile(), made);
            const Bytes pixels(imageBytes, 0x5A);
            for (int index = storedItems - 1; index >= 0; --index) {
                const ClipItem item = storedItem(index, now - 60.0 * (index + 1));
                store.save(item, index % imageEvery == 0 ? std::optional<Bytes>(pixels) : std::nullopt);
            }
        }
        std::filesystem::copy_file(historyFile(), templateFile(storedItems));
        std::filesystem::copy_file(historyFile(), templateFile(oversizedRows));
        appendOlderRows(templateFile(oversizedRows), made, now - 60.0 * (storedItems + 1));
        return made;
    }();
    return key;
}

// Puts the template of `rows` in place of the history file, as the last run of vanto left it.
void useHistory(int rows) {
    preparedHistory();
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(historyFile().string() + suffix);
    std::filesystem::copy_file(templateFile(rows), historyFile(), std::filesystem::copy_options::overwrite_existing);
}

void BM_LoadAll(benchmark::State& state) {
    useHistory(storedItems);
    HistoryStore store(historyFile(), preparedHistory());
    std::size_t loaded = 0;
    for (auto _ : state) {
        std::vector<ClipItem> items = store.loadAll();
        loaded = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    if (loaded != storedItems) state.SkipWithError("not every item loaded");
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

struct StartFigures {
    double seconds = 0;
    double residentMiB = 0;
};
// The 2000-row start of this run, the baseline of the oversized one.
StartFigures ordinaryStart;

// Starts vanto and waits until it watches the clipboard with its history loaded (capture may start first); false,
// with the benchmark skipped, when it does not. The log read so far goes to `log`.
bool startUntilCapturing(benchmark::State& state, QProcess& vanto, QByteArray& log) {
    const QByteArray watching = "Watching the clipboard";
    const QByteArray loaded = "History loaded:";
    const auto ready = [&] { return log.contains(watching) && log.contains(loaded); };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_MESSAGE_PATTERN", "%{message}");
    vanto.setProcessEnvironment(environment);
    vanto.setStandardOutputFile(QProcess::nullDevice());
    vanto.setReadChannel(QProcess::StandardError);
    vanto.start(VANTO_EXECUTABLE, {});
    while (!ready() && vanto.waitForReadyRead(60000)) log += vanto.readAllStandardError();
    if (ready()) return true;
    state.SkipWithError(("vanto did not start capture: " + log.toStdString()).c_str());
    return false;
}

// Starts vanto over a fresh copy of the history of `rows` rows, timed from the process start until it watches the
// clipboard; the mean time and the last resident memory.
StartFigures startToCapture(benchmark::State& state, int rows) {
    StartFigures figures;
    for (auto _ : state) {
        state.PauseTiming();
        useHistory(rows);
        state.ResumeTiming();
        QProcess vanto;
        QElapsedTimer clock;
        clock.start();
        QByteArray log;
        if (!startUntilCapturing(state, vanto, log)) break;
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!log.contains("History loaded: 2000 items")) {
            state.SkipWithError("the history was not loaded");
            break;
        }
        state.SetIterationTime(seconds);
        figures.seconds += seconds;
        figures.residentMiB = static_cast<double>(bench::residentKiB(vanto.processId())) / 1024.0;
        ::kill(static_cast<pid_t>(vanto.processId()), SIGTERM);
        vanto.waitForFinished(30000);
    }
    if (state.iterations() > 0) figures.seconds /= static_cast<double>(state.iterations());
    state.counters["rss_MiB"] = figures.residentMiB;
    return figures;
}

void BM_StartToCapture(benchmark::State& state) {
    ordinaryStart = startToCapture(state, storedItems);
    state.counters["first_poll_ms"] = (ordinaryStart.seconds + pollInterval) * 1000;
}
BENCHMARK(BM_StartToCapture)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartToCaptureOversized(benchmark::State& state) {
    const StartFigures figures = startToCapture(state, oversizedRows);
    if (ordinaryStart.seconds > 0) {
        state.counters["time_vs_2000"] = figures.seconds / ordinaryStart.seconds;
        state.counters["rss_vs_2000"] = figures.residentMiB / ordinaryStart.residentMiB;
    }
}
BENCHMARK(BM_StartToCaptureOversized)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// What starting the executable costs before any of the application runs: loading its libraries, then printing
// the help and leaving.
void BM_ExecutableLoad(benchmark::State& state) {
    for (auto _ : state) {
        QProcess vanto;
        vanto.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        vanto.start(VANTO_EXECUTABLE, {"--help"});
        vanto.waitForFinished(60000);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ExecutableLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// CPU that vanto spends while nothing happens, with the history above and capture running: every thread's time on
// the processor and its wake-ups (voluntary context switches) over `--idle-seconds` (10 by default), read from
// /proc after the start has settled. The baseline is the floor of any poller: a bare Qt GUI process on the same
// display that wakes every 0.4 s and does nothing else.
int idleSeconds = 10;
constexpr const char* idleFloor = "VANTO_BENCH_IDLE_FLOOR";

struct CpuUse {
    double seconds = 0;
    long wakeUps = 0;
};

CpuUse cpuUse(qint64 pid) {
    CpuUse use;
    for (const auto& task :
         std::filesystem::directory_iterator(QStringLiteral("/proc/%1/task").arg(pid).toStdString())) {
        QFile schedstat(QString::fromStdString((task.path() / "schedstat").string()));
        if (schedstat.open(QIODevice::ReadOnly))
            use.seconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(QString::fromStdString((task.path() / "status").string()));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")) use.wakeUps += line.split(':').value(1).trimmed().toLong();
    }
    return use;
}

void measureIdle(benchmark::State& state, QProcess& process) {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    const CpuUse before = cpuUse(process.processId());
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < idleSeconds * 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    const CpuUse after = cpuUse(process.processId());
    const double elapsed = static_cast<double>(idle.nsecsElapsed()) / 1e9;
    state.SetIterationTime(after.seconds - before.seconds);
    state.counters["cpu_percent"] = (after.seconds - before.seconds) / elapsed * 100;
    state.counters["wakeups_per_s"] = static_cast<double>(after.wakeUps - before.wakeUps) / elapsed;
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    process.waitForFinished(30000);
}

void BM_IdleCpu(benchmark::State& state) {
    for (auto _ : state) {
        useHistory(storedItems);
        QProcess vanto;
        QByteArray log;
        if (!startUntilCapturing(state, vanto, log)) break;
        measureIdle(state, vanto);
    }
}
BENCHMARK(BM_IdleCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_IdleFloor(benchmark::State& state) {
    for (auto _ : state) {
        QProcess floor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(idleFloor, "1");
        floor.setProcessEnvironment(environment);
        floor.start(QCoreApplication::applicationFilePath(), {});
        if (!floor.waitForStarted()) {
            state.SkipWithError("the floor process did not start");
            break;
        }
        measureIdle(state, floor);
    }
}
BENCHMARK(BM_IdleFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int runIdleFloor(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QTimer poll;
    poll.start(400);
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (std::getenv(idleFloor)) return runIdleFloor(argc, argv);
    if (const std::optional<int> exitCode = bench::runInsideSession("e2e", true, argc, argv)) return *exitCode;
    // Our own option, taken out before the benchmark library reads the rest.
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        if (argument.starts_with("--idle-seconds=")) {
            idleSeconds = std::atoi(argv[index] + argument.find('=') + 1);
        } else {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
