#pragma once

#include <QObject>

class QSocketNotifier;

namespace vanto {

// Turns SIGTERM and SIGINT into a Qt signal on the main thread (the handler only writes to a socket).
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);

signals:
    void terminationRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace vanto
