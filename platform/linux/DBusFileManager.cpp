/*
 * Asks the desktop's file manager over the session bus to show files, without blocking, and opens
 * their folder if the call fails. `done` runs at once for an empty list, otherwise after the reply
 * or the fallback.
 */
#include "platform/linux/DBusFileManager.h"

#include "core/support/Log.h"
#include "platform/linux/ChildProcesses.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QStringList>
#include <QUrl>

namespace vanto {

void DBusFileManager::showItems(const std::vector<std::filesystem::path>& files, std::function<void()> done) {
    // Returns early because the folder is taken from the first file below.
    if (files.empty()) {
        if (done) done();
        return;
    }
    QStringList uris;
    for (const std::filesystem::path& file : files)
        uris.append(QUrl::fromLocalFile(QFile::decodeName(file.c_str())).toString(QUrl::FullyEncoded));
    // Worked out now and captured by value, since `files` may be gone when the reply comes.
    const QString folder = QFile::decodeName(files.front().parent_path().c_str());
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    request.setArguments({uris, QString()});
    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(request, replyTimeoutMilliseconds);
    auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, folder, done = std::move(done)] {
        if (watcher->isError()) {
            Log::info(Log::Category::app) << "No file manager answered on the bus ("
                                          << watcher->error().name().toStdString() << "): opening the folder instead";
            ChildProcesses::openUrl(QUrl::fromLocalFile(folder));
        }
        // Deleted later, because this runs inside the watcher's own signal.
        watcher->deleteLater();
        if (done) done();
    });
}

}  // namespace vanto
