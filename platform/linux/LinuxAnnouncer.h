#pragma once

#include "platform/Announcer.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <memory>

namespace vanto {

// Not included: moc cannot read <compare>, which the time headers use, among the platform's include paths.
class Scheduler;

// Speaks through the desktop's accessibility bus. Whether a screen reader runs is the ScreenReaderEnabled
// property of the accessibility bus launcher (org.a11y.Status), read once at start without blocking and then
// followed through its change signal. A post shows an accessible object with the notification role, named by
// the text, under the window it speaks for; screen readers speak notifications that appear. The object is hidden
// and removed after noticeLifetime. Linux has no announcement priority: it is accepted and not used.
class LinuxAnnouncer : public QObject, public Announcer {
    Q_OBJECT

public:
    // Long enough for a busy screen reader to read the name after the showing event.
    static constexpr std::chrono::duration<double> noticeLifetime{5.0};

    explicit LinuxAnnouncer(Scheduler& scheduler, QDBusConnection bus = QDBusConnection::sessionBus());
    ~LinuxAnnouncer() override;

    bool isListening() override;
    // The notice goes under `element`, else the active window, else a hidden window of our own.
    void post(const QString& text, int priority = mediumPriority, QWidget* element = nullptr) override;

signals:
    void listeningChanged(bool listening);

private slots:
    void statusChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void readStatus();
    void setListening(bool listening);

    Scheduler& m_scheduler;
    QDBusConnection m_bus;
    bool m_listening = false;
    // Counts reads and changes, so that a reply that a change overtook is dropped.
    unsigned m_statusVersion = 0;
    std::unique_ptr<QWidget> m_ownWindow;
};

}  // namespace vanto
