// A crash of the real vanto leaves no core file that holds a protected value of its session, with core files allowed
// as generously as a developer's shell allows them (ulimit -c unlimited). Another program that crashes the same way
// beside it, holding the same values, shows that this machine writes core files where the test looks and that the
// look finds the values in one.
#include "tests/e2e/support/VantoSession.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace vanto::testing;

namespace {

// Copied one by one, each protected by default.
const std::vector<std::string> copies = {
    "password: Vq7!mZr2#Lp9xTk4",
    "5555 5555 5555 4444",
    "ghp_R8mQ2vXk7LpN4tZs9WcY3bHf6JdG1aEu5oKi",
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJjb3JlLWZpbGUtcHJvYmUiLCJpYXQiOjE3MTYyMzkwMjJ9."
    "Qm9yZWFsX3NpZ25hdHVyZV9mb3JfdGhlX3Rlc3Q",
};
// What a core file must not hold: each copy, the password alone, the card's digits without their blanks.
const std::vector<std::string> values = {copies[0],          "Vq7!mZr2#Lp9xTk4", copies[1],
                                         "5555555555554444", copies[2],          copies[3]};

std::string corePattern() {
    QFile file(QStringLiteral("/proc/sys/kernel/core_pattern"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().trimmed().toStdString();
}

// The values that the file holds.
std::vector<std::string> valuesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const uchar* mapped = file.map(0, file.size());
    if (!mapped) return {};
    const std::string_view bytes(reinterpret_cast<const char*>(mapped), std::size_t(file.size()));
    std::vector<std::string> found;
    for (const std::string& value : values)
        if (bytes.find(value) != std::string_view::npos) found.push_back(value);
    return found;
}

class NewFiles {
public:
    // The folder that core files of processes started in `workingFolder` go to; none when the kernel hands them to
    // a program (a pipe) or names folders after the process.
    static std::optional<QString> coreFolder(const std::string& pattern, const QString& workingFolder) {
        if (pattern.empty() || pattern.front() == '|') return std::nullopt;
        const QFileInfo file(QDir(workingFolder).filePath(QString::fromStdString(pattern)));
        if (file.path().contains('%')) return std::nullopt;
        return file.absolutePath();
    }

    explicit NewFiles(QString folder) : m_folder(std::move(folder)) { m_known = list(); }

    // The files that have come since the last call.
    std::vector<QString> added() {
        std::vector<QString> fresh;
        const std::set<QString> now = list();
        std::set_difference(now.begin(), now.end(), m_known.begin(), m_known.end(), std::back_inserter(fresh));
        m_known = now;
        return fresh;
    }

private:
    std::set<QString> list() const {
        std::set<QString> files;
        for (const QFileInfo& file : QDir(m_folder).entryInfoList(QDir::Files)) files.insert(file.absoluteFilePath());
        return files;
    }

    QString m_folder;
    std::set<QString> m_known;
};

// Runs the work with the process in the folder, so that what it starts begins there.
void inFolder(const QString& folder, const std::function<void()>& work) {
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    work();
    QDir::setCurrent(before);
}

TEST(CoreFiles, ACrashLeavesNoProtectedValueOnDisk) {
    ensureApplication();
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
    if (limit.rlim_max == 0) GTEST_SKIP() << "core files are forbidden on this machine (hard RLIMIT_CORE 0)";
    // What `ulimit -c unlimited` does, as far as the hard limit lets it; what this process starts inherits it.
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &limit), 0);

    QTemporaryDir working;
    const std::string pattern = corePattern();
    const std::optional<QString> folder = NewFiles::coreFolder(pattern, working.path());
    if (!folder)
        GTEST_SKIP() << "this machine writes no core file where the test can find it (core_pattern \"" << pattern
                     << "\")";
    NewFiles cores(*folder);

    // The witness: a shell holding the values among its arguments kills itself with the same signal.
    inFolder(working.path(), [] {
        QStringList arguments{"-c", "kill -SEGV $$", "witness"};
        for (const std::string& value : values) arguments << QString::fromStdString(value);
        run(QStringLiteral("sh"), arguments);
    });
    const std::vector<QString> witnessCores = cores.added();
    if (witnessCores.empty())
        GTEST_SKIP() << "a crashing program left no core file in " << folder->toStdString() << " (core_pattern \""
                     << pattern << "\")";
    for (const QString& core : witnessCores) {
        EXPECT_EQ(valuesIn(core), values) << core.toStdString();
        QFile::remove(core);
    }
    cores.added();

    std::unique_ptr<VantoProcess> vanto;
    inFolder(working.path(), [&] { vanto = std::make_unique<VantoProcess>(); });
    ASSERT_TRUE(vanto->waitUntilWatching()) << vanto->log().toStdString();
    for (const std::string& text : copies) {
        const qsizetype recorded = vanto->log().count("Recorded a copy (secret)");
        copy(QString::fromStdString(text));
        ASSERT_TRUE(waitUntil([&] { return vanto->log().count("Recorded a copy (secret)") > recorded; }))
            << text << "\n"
            << vanto->log().toStdString();
    }
    EXPECT_EQ(vanto->stop(SIGSEGV), -1) << vanto->log().toStdString();

    for (const QString& core : cores.added()) {
        EXPECT_EQ(valuesIn(core), std::vector<std::string>{}) << core.toStdString();
        QFile::remove(core);
    }
}

}  // namespace
