#pragma once

#include "platform/KeyringWatcher.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace vanto {

// Watches the Secret Service on the session bus: its name gaining an owner, collections being created or changed,
// and the Locked property of a collection. Only signals from the service's owner count.
class SecretServiceWatcher : public QObject, public KeyringWatcher {
    Q_OBJECT

public:
    explicit SecretServiceWatcher(QObject* parent = nullptr);
    ~SecretServiceWatcher() override;

    void start(std::function<void()> changed) override;
    void stop() override;

private slots:
    void collectionChanged();
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void connectSignals(bool connecting);

    std::function<void()> m_changed;
    QDBusServiceWatcher* m_owner = nullptr;
};

}  // namespace vanto
