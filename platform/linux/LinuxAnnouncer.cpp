/*
 * Follows the screen reader's on/off state over D-Bus and, while it is on, turns posted texts into
 * short-lived accessible objects. Both the first read and the change signal end in setListening,
 * whose flag decides whether post does anything. A post creates a SpokenNotice, which announces
 * itself when built and withdraws itself when deleted. The scheduler deletes it later, unless the
 * widget it sits under goes first.
 */
#include "platform/linux/LinuxAnnouncer.h"

#include "core/support/Scheduler.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QWidget>

namespace vanto {

namespace {

const QString launcherService = QStringLiteral("org.a11y.Bus");
const QString launcherPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString screenReaderProperty = QStringLiteral("ScreenReaderEnabled");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The first read never blocks; a launcher that does not answer by then counts as no screen reader until its
// property changes.
constexpr int readTimeoutMilliseconds = 1000;

// What a screen reader is told about: an object that appears, named by the text, and disappears when deleted.
class SpokenNotice : public QObject {
public:
    SpokenNotice(const QString& text, QObject* owner);
    ~SpokenNotice() override;

    const QString& text() const { return m_text; }

private:
    void notify(QAccessible::Event event);

    // Set before the interface is registered and shown, because the accessible name is read from
    // it.
    QString m_text;
    QAccessibleInterface* m_accessible;
};

// The accessible face of a notice: a childless object whose name is the notice's text.
class SpokenNoticeAccessible : public QAccessibleObject {
public:
    explicit SpokenNoticeAccessible(SpokenNotice* notice) : QAccessibleObject(notice) {}

    // The owner widget's interface, which links the notice into the accessible tree; without a
    // parent it would belong to no window.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<const SpokenNotice*>(object())->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

SpokenNotice::SpokenNotice(const QString& text, QObject* owner)
    : QObject(owner), m_text(text), m_accessible(new SpokenNoticeAccessible(this)) {
    // Qt's cache owns the interface from here and deletes it with this object.
    QAccessible::registerAccessibleInterface(m_accessible);
    notify(QAccessible::ObjectShow);
}

SpokenNotice::~SpokenNotice() {
    // Sent while the object and its interface still exist, since the event refers to the
    // interface.
    notify(QAccessible::ObjectHide);
}

void SpokenNotice::notify(QAccessible::Event event) {
    QAccessibleEvent accessibleEvent(m_accessible, event);
    QAccessible::updateAccessibility(&accessibleEvent);
}

}  // namespace

LinuxAnnouncer::LinuxAnnouncer(Scheduler& scheduler, QDBusConnection bus)
    : m_scheduler(scheduler), m_bus(std::move(bus)) {
    // Subscribed before the first read, so that a change between the two is not missed.
    m_bus.connect(launcherService, launcherPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(statusChanged(QString, QVariantMap, QStringList)));
    readStatus();
}

LinuxAnnouncer::~LinuxAnnouncer() {
    m_bus.disconnect(launcherService, launcherPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(statusChanged(QString, QVariantMap, QStringList)));
}

bool LinuxAnnouncer::isListening() {
    return m_listening;
}

void LinuxAnnouncer::post(const QString& text, int priority, QWidget* element) {
    Q_UNUSED(priority);
    // Texts posted while no screen reader is known are dropped, not kept for later.
    if (!m_listening) return;
    QWidget* owner = element ? element : QApplication::activeWindow();
    if (!owner) {
        // Made on first need and reused by later posts that have no window.
        if (!m_ownWindow) m_ownWindow = std::make_unique<QWidget>();
        owner = m_ownWindow.get();
    }
    // Every post is a notice of its own: nothing is queued or merged.
    QPointer<SpokenNotice> notice = new SpokenNotice(text, owner);
    // The owner may be destroyed before the time is up and takes its child notice with it. The
    // QPointer is then null and the delete does nothing.
    m_scheduler.after(noticeLifetime, [notice] { delete notice.data(); });
}

void LinuxAnnouncer::readStatus() {
    // Each read takes a new number. If this read is 1 and a change signal raises the count to 2
    // before the reply, the reply no longer matches and the newer value stands.
    const unsigned version = ++m_statusVersion;
    QDBusMessage get =
        QDBusMessage::createMethodCall(launcherService, launcherPath, propertiesInterface, QStringLiteral("Get"));
    get << statusInterface << screenReaderProperty;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get, readTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, version] {
        watcher->deleteLater();
        if (version != m_statusVersion) return;
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // An error or a timeout counts as no screen reader.
        setListening(!reply.isError() && reply.value().variant().toBool());
    });
}

void LinuxAnnouncer::statusChanged(const QString& interface, const QVariantMap& changed,
                                   const QStringList& invalidated) {
    // The signal covers whichever interface of the object changed and names it in its first
    // argument.
    if (interface != statusInterface) return;
    // The signal either carries the new value, which is used at once, or just says that the old
    // one is no longer valid, in which case it is read again.
    if (const auto value = changed.constFind(screenReaderProperty); value != changed.cend()) {
        ++m_statusVersion;
        setListening(value->toBool());
    } else if (invalidated.contains(screenReaderProperty)) {
        readStatus();
    }
}

void LinuxAnnouncer::setListening(bool listening) {
    if (listening == m_listening) return;
    m_listening = listening;
    emit listeningChanged(listening);
}

}  // namespace vanto
