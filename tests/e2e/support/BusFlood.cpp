// Floods a method of Vanto's bus object from a process of its own, as a runaway script would:
//   bus_flood <method> <calls per second> <seconds, a fraction allowed> [text argument]
// Activate and ActivateAction (named by the text argument) are org.freedesktop.Application's, each call with an
// activation token of its own in its platform data, as launchers send them; the other methods are Vanto's own.
// Sends the calls at that rate without waiting for answers, then waits (at most a minute) for every answer and
// prints one line: "answered <n> of <m>, slowest <ms> ms, last <ms> ms after the last call" (the first error, if any,
// goes to standard error).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4 && argc != 5) return 2;
    const QString method = QString::fromLatin1(argv[1]);
    const QString text = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    const bool isApplication = method == QLatin1String("Activate") || method == QLatin1String("ActivateAction");
    const auto request = [&](int index) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("app.vanto.Vanto"), QStringLiteral("/app/vanto/Vanto"),
            isApplication ? QStringLiteral("org.freedesktop.Application") : QStringLiteral("app.vanto.Vanto1"), method);
        const QVariantMap platformData{{QStringLiteral("activation-token"), QStringLiteral("flood_%1").arg(index)}};
        if (method == QLatin1String("Activate"))
            call << platformData;
        else if (isApplication)
            call << text << QVariantList() << platformData;
        else if (argc == 5)
            call << text;
        return call;
    };
    const int rate = std::atoi(argv[2]);
    const int total = static_cast<int>(rate * std::atof(argv[3]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || total <= 0) return 1;

    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    int answered = 0;
    qint64 slowest = 0;
    qint64 lastSent = 0;
    qint64 lastAnswered = 0;
    QString firstError;
    const auto finishIfDone = [&] {
        if (sent == total && answered == total) QCoreApplication::quit();
    };

    // Every 10 ms, the calls due by then.
    QTimer sender;
    sender.setInterval(10);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        const int due = std::min<qint64>(total, clock.elapsed() * rate / 1000 + 1);
        for (; sent < due; ++sent) {
            const qint64 at = clock.elapsed();
            auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request(sent), 60000), &application);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&, at, watcher] {
                if (!watcher->isError()) {
                    ++answered;
                } else if (firstError.isEmpty()) {
                    firstError = watcher->error().name() + ": " + watcher->error().message();
                }
                lastAnswered = clock.elapsed();
                slowest = std::max(slowest, lastAnswered - at);
                watcher->deleteLater();
                finishIfDone();
            });
        }
        lastSent = clock.elapsed();
        if (sent == total) sender.stop();
        finishIfDone();
    });
    sender.start();
    QTimer::singleShot(60000 + clock.elapsed(), &application, &QCoreApplication::quit);
    QCoreApplication::exec();

    std::printf("answered %d of %d, slowest %lld ms, last %lld ms after the last call\n", answered, total,
                static_cast<long long>(slowest), static_cast<long long>(std::max<qint64>(0, lastAnswered - lastSent)));
    if (!firstError.isEmpty()) std::fprintf(stderr, "first error: %s\n", qPrintable(firstError));
    return answered == total ? 0 : 1;
}
