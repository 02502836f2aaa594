/*
 * Runs the real vanto for a test and reads back what it saved. VantoProcess holds a long-running
 * instance and gathers its standard error as a log, which tests poll through waitUntil; run
 * handles commands that end by themselves, and runVanto and copy build on it. What was saved is
 * read from the files directly: storedItems opens the database with the keyring's key, and
 * removedSecretReasons decodes the settings file. The paths come from the test's own environment,
 * so vanto must run with the same folders. Call ensureApplication before the rest.
 */
#include "tests/e2e/support/VantoSession.h"

#include "core/model/ItemJson.h"
#include "core/store/HistoryStore.h"
#include "core/store/KeychainError.h"
#include "core/store/KeychainKey.h"
#include "platform/linux/SecretServiceKeyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

namespace vanto::testing {

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "test_e2e";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Handles Qt events between checks and returns as soon as the condition holds; false means that
// the deadline passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    return QTest::qWaitFor(condition, static_cast<int>(deadline.count()));
}

VantoProcess::VantoProcess(const QStringList& arguments, const QProcessEnvironment& environment, const QString& program)
    : m_process(std::make_unique<QProcess>()) {
    QProcessEnvironment pinned = environment;
    // Qt's own configuration decides what shows and how; pinned so that the category and level show too.
    pinned.insert("QT_MESSAGE_PATTERN", "%{category} %{type}: %{message}");
    pinned.remove("QT_LOGGING_RULES");
    m_process->setProcessEnvironment(pinned);
    // Only standard error is kept for log.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(program, arguments);
    m_process->waitForStarted();
}

// A failed ASSERT leaves a test before its own stop; killing here keeps that vanto from running on
// into the next test.
VantoProcess::~VantoProcess() {
    if (isRunning()) stop(SIGKILL);
}

// Each read takes only what arrived since the last one, so the text is added to m_log and earlier
// lines stay searchable.
const QString& VantoProcess::log() {
    m_log += QString::fromUtf8(m_process->readAllStandardError());
    return m_log;
}

bool VantoProcess::waitForLine(const QString& line, std::chrono::milliseconds deadline) {
    // The newline makes sure that the line is complete: "3 items" does not match while more of the
    // line may follow.
    return waitUntil([&] { return log().contains(line + '\n'); }, deadline);
}

// Returns the exit code, or -1 if the process is still running after 30 seconds or was ended by a
// signal.
int VantoProcess::stop(int signal) {
    ::kill(static_cast<pid_t>(m_process->processId()), signal);
    if (!m_process->waitForFinished(30000)) return -1;
    // Collects the last output, so that log is complete after the exit.
    log();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

CommandResult run(const QString& program, const QStringList& arguments, const QByteArray& input,
                  std::chrono::milliseconds deadline) {
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty()) process.write(input);
    // A command that reads its input to the end would otherwise wait for more.
    process.closeWriteChannel();
    CommandResult result;
    if (!process.waitForFinished(static_cast<int>(deadline.count()))) {
        // Past the deadline the command is killed and waited for, and the result keeps its initial
        // values, without any output.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

CommandResult runVanto(const QStringList& arguments) {
    return run(QStringLiteral(VANTO_EXECUTABLE), arguments);
}

// The text and the selection reach the shell as $0 and $1, so characters such as & or ; in a
// password are copied, not interpreted.
void copy(const QString& text, const QString& selection) {
    // xclip stays behind as the owner of the selection until another owner takes it.
    QProcess::startDetached(QStringLiteral("sh"),
                            {"-c", "printf %s \"$0\" | xclip -selection \"$1\" -t UTF8_STRING -i", text, selection});
    waitUntil([&] { return run("xclip", {"-selection", selection, "-o"}).out == text; });
}

std::filesystem::path databaseFile() {
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) /
           "vanto" / "History.sqlite";
}

// Opens the database afresh on each call. A missing file or key gives an empty list.
std::vector<ClipItem> storedItems() {
    if (!std::filesystem::exists(databaseFile())) return {};
    SecretServiceKeyring keyring;
    try {
        const std::optional<Bytes> key = keyring.load("app.vanto.Vanto", KeychainKey::historyAccount, false);
        if (!key) return {};
        return HistoryStore(databaseFile(), *SymmetricKey::fromBytes(*key)).loadAll();
    } catch (const std::exception&) {
        // An error counts as nothing stored, so a test that polls through stores simply tries
        // again.
        return {};
    }
}

std::vector<std::string> storedTitles() {
    std::vector<std::string> titles;
    for (const ClipItem& item : storedItems()) titles.push_back(item.title());
    return titles;
}

bool stores(const std::string& title) {
    for (const std::string& stored : storedTitles())
        if (stored == title) return true;
    return false;
}

namespace {

// Shared by writeDefaults and removedSecretReasons, so both work on one file.
QString defaultsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vanto/app.vanto.Vanto.json";
}

}  // namespace

void writeDefaults(const QByteArray& json) {
    // QFile does not create missing folders. Opening with WriteOnly then empties the file, so json
    // replaces all earlier settings.
    QDir().mkpath(QFileInfo(defaultsFile()).path());
    QFile file(defaultsFile());
    file.open(QIODevice::WriteOnly);
    file.write(json);
}

std::vector<std::string> removedSecretReasons() {
    QFile file(defaultsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The records are Base64 text under "value" in the "removedSecrets" entry; after a quit with
    // one card held, the result is {"quit"}.
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).object().value("removedSecrets").toObject();
    const QByteArray records = QByteArray::fromBase64(entry.value("value").toString().toLatin1());
    std::vector<std::string> reasons;
    for (const RemovedSecret& record : ItemJson::decodeRemovedSecrets(records.toStdString()))
        reasons.push_back(std::string(SecretRemovals::rawValue(record.reason)));
    return reasons;
}

}  // namespace vanto::testing
