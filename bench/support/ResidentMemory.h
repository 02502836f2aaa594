#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vanto::bench {

// The resident memory of a process in KiB (VmRSS of /proc/<pid>/status); 0 when it cannot be read.
inline long residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

}  // namespace vanto::bench
