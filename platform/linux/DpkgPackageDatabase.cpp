#include "platform/linux/DpkgPackageDatabase.h"

#include "platform/linux/ChildProcesses.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <memory>
#include <utility>

namespace vanto {

DpkgPackageDatabase::DpkgPackageDatabase(std::chrono::milliseconds deadline, std::string program)
    : m_deadline(deadline), m_program(std::move(program)) {}

void DpkgPackageDatabase::findOwner(const std::filesystem::path& file, std::function<void(Owner)> done) {
    const QString path = QFile::decodeName(file.c_str());
    auto* process = new QProcess();
    auto hasFinished = std::make_shared<bool>(false);
    const auto finish = [process, hasFinished, done = std::move(done)](Owner owner) {
        if (std::exchange(*hasFinished, true)) return;
        process->disconnect();
        process->kill();
        process->deleteLater();
        done(std::move(owner));
    };
    QObject::connect(
        process, &QProcess::finished, process, [process, finish, file](int code, QProcess::ExitStatus status) {
            finish(status == QProcess::NormalExit && code == 0 ? ownerIn(process->readAllStandardOutput(), file)
                                                               : std::nullopt);
        });
    // Possibly reported from inside start(): answered from the event loop all the same.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) QTimer::singleShot(0, process, [finish] { finish(std::nullopt); });
    });
    QTimer::singleShot(m_deadline, process, [finish] { finish(std::nullopt); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    ChildProcesses::prepare(*process);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QString::fromStdString(m_program), {QStringLiteral("-S"), path});
}

PackageDatabase::Owner DpkgPackageDatabase::ownerIn(const QByteArray& output, const std::filesystem::path& file) {
    // "vanto: /usr/bin/vanto", "libfoo1:amd64, libfoo1:i386: /usr/share/doc/…"
    static const QRegularExpression packages(
        QStringLiteral("^([a-z0-9][a-z0-9+.-]+(?::[a-z0-9-]+)?)"
                       "(?:, [a-z0-9][a-z0-9+.-]+(?::[a-z0-9-]+)?)*$"));
    const QByteArray path = QByteArray(file.c_str());
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype separator = line.indexOf(": ");
        if (separator <= 0 || line.mid(separator + 2) != path) continue;
        const QRegularExpressionMatch match = packages.match(QString::fromUtf8(line.left(separator)));
        if (match.hasMatch()) return match.captured(1).toStdString();
    }
    return std::nullopt;
}

}  // namespace vanto
