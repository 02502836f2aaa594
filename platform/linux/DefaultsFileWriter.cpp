#include "platform/linux/DefaultsFileWriter.h"

#include "core/support/Log.h"
#include "core/support/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace vanto {

namespace {

void write(const DefaultsFileWriter::Job& job) {
    if (!QDir(job.folder).exists()) {
        const QString parent = QFileInfo(job.folder).path();
        if (!QDir().mkpath(parent) ||
            !QDir().mkdir(job.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            Log::error(Log::Category::app) << "Cannot create the defaults folder for " << job.domain;
            return;
        }
    }
    // A folder made by someone else (or an earlier version) may let others list the settings.
    PrivateFolder::restrictToOwner(QFile::encodeName(job.folder).toStdString());
    if (job.setAsideUnreadable) {
        const QString corrupt = job.path + QStringLiteral(".corrupt");
        QFile::remove(corrupt);
        // Renamed in place, never copied: the file may be a pipe that a copy would wait on.
        if (::rename(QFile::encodeName(job.path).constData(), QFile::encodeName(corrupt).constData()) == 0)
            Log::error(Log::Category::app) << "Kept the unreadable defaults of " << job.domain << " aside";
    }

    QSaveFile file(job.path);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::error(Log::Category::app) << "Cannot write the defaults of " << job.domain << ": "
                                       << file.errorString().toStdString();
        return;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const std::string contents = job.entries->dump(2) + "\n";
    file.write(contents.data(), static_cast<qint64>(contents.size()));
    if (!file.commit())
        Log::error(Log::Category::app) << "Cannot write the defaults of " << job.domain << ": "
                                       << file.errorString().toStdString();
}

void remove(const DefaultsFileWriter::Job& job) {
    if (QFile::exists(job.path) && !QFile::remove(job.path))
        Log::error(Log::Category::app) << "Cannot remove the defaults of " << job.domain;
    // The copy of an unreadable file is the domain's too; the folder goes with the last domain.
    QFile::remove(job.path + QStringLiteral(".corrupt"));
    QDir().rmdir(job.folder);
}

}  // namespace

DefaultsFileWriter& DefaultsFileWriter::shared() {
    // Never destroyed: its thread may still be flushing a file while the process ends.
    static DefaultsFileWriter* writer = new DefaultsFileWriter;
    return *writer;
}

DefaultsFileWriter::DefaultsFileWriter() {
    std::thread([this] { run(); }).detach();
}

void DefaultsFileWriter::submit(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        const auto sameFile =
            std::find_if(m_jobs.rbegin(), m_jobs.rend(), [&](const Job& waiting) { return waiting.path == job.path; });
        if (sameFile != m_jobs.rend() && sameFile->entries && job.entries) {
            sameFile->entries = std::move(job.entries);
            sameFile->setAsideUnreadable = sameFile->setAsideUnreadable || job.setAsideUnreadable;
            return;
        }
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

bool DefaultsFileWriter::waitUntilWritten(const QString& path, std::chrono::milliseconds deadline) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, deadline, [&] { return !hasWorkFor(path); });
}

bool DefaultsFileWriter::hasWorkFor(const QString& path) const {
    return m_running == path ||
           std::any_of(m_jobs.begin(), m_jobs.end(), [&](const Job& waiting) { return waiting.path == path; });
}

void DefaultsFileWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_jobs.empty(); });
        const Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = job.path;
        lock.unlock();
        if (job.entries)
            write(job);
        else
            remove(job);
        lock.lock();
        m_running.clear();
        m_changed.notify_all();
    }
}

}  // namespace vanto
