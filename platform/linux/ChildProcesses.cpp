#include "platform/linux/ChildProcesses.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vanto::ChildProcesses {

namespace {

// Written once before any thread starts, read in children between fork and exec (where only a system call is safe).
struct Remembered {
    bool isKnown = false;
    rlimit core{};
};
Remembered remembered;

void restoreLimits() {
    if (remembered.isKnown) ::setrlimit(RLIMIT_CORE, &remembered.core);
}

}  // namespace

void rememberLimits() {
    remembered.isKnown = ::getrlimit(RLIMIT_CORE, &remembered.core) == 0;
}

void prepare(QProcess& process) {
    process.setChildProcessModifier(restoreLimits);
}

bool startDetached(const QString& program, const QStringList& arguments) {
    // Qt's own detached start runs no child modifier: the double fork is done here, everything it needs made first.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            restoreLimits();
            ::execv(argv.front(), argv.data());
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    // The middle process ends right after its fork; its status says whether the program's process exists.
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool openUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    return QDesktopServices::openUrl(url);
}

}  // namespace vanto::ChildProcesses
