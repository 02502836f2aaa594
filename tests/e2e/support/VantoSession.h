#pragma once

#include "core/model/ClipItem.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vanto::testing {

using namespace std::chrono_literals;

// The application object of an e2e test binary (for its processes and the bus), unless the test made one.
void ensureApplication();
// Waits (for real, handling events) until the condition holds; false at the deadline.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 20s);

// The real `vanto` in the test's session, with its log (standard error) collected: the built program unless the
// test names another (an installed one).
class VantoProcess {
public:
    explicit VantoProcess(const QStringList& arguments = {},
                          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                          const QString& program = QStringLiteral(VANTO_EXECUTABLE));
    ~VantoProcess();

    // Waits until the log holds the line ("app.vanto.Vanto.capture info: Watching the clipboard").
    bool waitForLine(const QString& line, std::chrono::milliseconds deadline = 30s);
    bool waitUntilWatching() {
        return waitForLine(QStringLiteral("app.vanto.Vanto.capture info: Watching the clipboard"));
    }
    const QString& log();
    // Sends the signal and waits for the exit; the exit status, or -1 when it ended otherwise or not in time.
    int stop(int signal = 15);
    bool isRunning() const { return m_process->state() == QProcess::Running; }
    qint64 pid() const { return m_process->processId(); }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_log;
};

struct CommandResult {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end (at most the deadline).
CommandResult run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                  std::chrono::milliseconds deadline = 30s);
// `vanto` with these arguments, as another process of the session.
CommandResult runVanto(const QStringList& arguments);

// Copies the text as another application does (xclip), and waits until the clipboard offers it.
void copy(const QString& text, const QString& selection = QStringLiteral("clipboard"));

// The history file of the session and the items it holds, read with the key in the keyring (nothing while the
// keyring is locked or the file is missing).
std::filesystem::path databaseFile();
std::vector<ClipItem> storedItems();
std::vector<std::string> storedTitles();
bool stores(const std::string& title);

// The defaults file of the application, to arrange settings before a start.
void writeDefaults(const QByteArray& json);
// The reasons of the removed-secret records saved at quit ("quit", "locked", …).
std::vector<std::string> removedSecretReasons();

}  // namespace vanto::testing
