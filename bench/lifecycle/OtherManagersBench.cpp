// What the panel pays at each opening to learn whether another clipboard manager runs: one
// LinuxOtherClipboardManagers::running() query (a scan of the user's processes, each identified by its executable
// once and known again by its pid and /proc inode, and the list kept from the difference), beside the bare listing
// of /proc that any scan starts with. The goal: a query costs at most 3× the listing.
//
// A benchmark's session has few processes of its own: stand-ins of a desktop session's run beside the benchmark
// (children of it that sleep), two of them named as clipboard managers' executables are, so that a scan has
// processes to identify and managers to find.

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxOtherClipboardManagers.h"
#include "platform/linux/ProcRunningProcesses.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <dirent.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace vanto;

namespace {

constexpr int standInCount = 40;

// The stand-ins, each a copy of sleep under the name it stands in for; ended with the benchmark.
class StandIns {
public:
    StandIns() {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        for (int index = 0; index < standInCount; ++index) {
            const QString name = index == 0 ? "parcellite" : index == 1 ? "clipit" : "app" + QString::number(index);
            const QString path = m_folder.filePath(name);
            QFile::copy(sleep, path);
            auto& process = m_processes.emplace_back(std::make_unique<QProcess>());
            process->start(path, {"600"});
            process->waitForStarted();
        }
    }
    ~StandIns() {
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

private:
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The installed entries are scanned on another thread and handed over through the event loop.
void waitForScan(const DesktopEntries& entries) {
    while (entries.isScanning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Baseline: the numeric entries of /proc, nothing read from them.
void BM_ProcListing(benchmark::State& state) {
    for (auto _ : state) {
        int count = 0;
        DIR* proc = ::opendir("/proc");
        while (const dirent* entry = ::readdir(proc))
            if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) ++count;
        ::closedir(proc);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ProcListing);

// Every process of this session with its state read again, as a caller without a filter gets them.
void BM_ProcessScan(benchmark::State& state) {
    DesktopEntries entries;
    waitForScan(entries);
    ProcRunningProcesses processes(entries);
    benchmark::DoNotOptimize(processes.applications());
    for (auto _ : state) benchmark::DoNotOptimize(processes.applications());
    state.counters["processes"] = double(processes.applications().size());
}
BENCHMARK(BM_ProcessScan);

// One query as the panel makes it, after the first (which also read the installed desktop entries).
void BM_RunningQuery(benchmark::State& state) {
    DesktopEntries entries;
    waitForScan(entries);
    ProcRunningProcesses processes(entries);
    LinuxOtherClipboardManagers managers(processes, "app.vanto.Vanto");
    const std::set<std::string> dismissed = {"com.github.hluk.copyq"};
    if (!managers.running(dismissed)) state.SkipWithError("no stand-in was found as a clipboard manager");
    for (auto _ : state) benchmark::DoNotOptimize(managers.running(dismissed));
    state.counters["managers"] = double(managers.runningManagers().size());
}
BENCHMARK(BM_RunningQuery);

}  // namespace

int main(int argc, char* argv[]) {
    // The desktop entries watch their folders through Qt.
    QCoreApplication application(argc, argv);
    const StandIns standIns;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
