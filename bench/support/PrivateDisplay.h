#pragma once

#include <unistd.h>
#include <QByteArray>
#include <QProcess>

namespace vanto::bench {

// An X display of the benchmark's own (Xvfb), so that its copies and pastes never touch a desktop's clipboard or
// windows.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setChildProcessModifier([pipe] { ::dup2(pipe[1], 5); });
        m_server.start("Xvfb", {"-displayfd", "5", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        ::close(pipe[1]);
        char number[16] = {};
        const ssize_t read = ::read(pipe[0], number, sizeof number - 1);
        ::close(pipe[0]);
        if (read > 0) m_name = ":" + QByteArray(number).trimmed();
    }
    ~PrivateDisplay() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N"; empty when the server could not start.
    const QByteArray& name() const { return m_name; }

private:
    QProcess m_server;
    QByteArray m_name;
};

}  // namespace vanto::bench
