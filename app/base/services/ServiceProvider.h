#pragma once

#include "app/base/services/MergedRequests.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>

namespace vanto {

class AppIntents;
class Pasteboard;
class PasteboardMonitor;

// The application's object on the session bus, and the services entry.
//
// The services entry adds the text selected in another application (the PRIMARY selection) to the history
// without copying it, read, classified and recorded like a copy, also while capture is paused. Desktops reach it
// through a shortcut bound to `vanto --add-selection`, which calls AddSelection() on the session bus. The answer
// waits for the outcome, so it tells whether the selection was recorded even when its classification runs in the
// background, without holding up the event loop.
//
// The same interface carries the intents (OpenPanel, PauseCapture, ResumeCapture) once they are set, and the
// object carries any adaptor made as its child (org.freedesktop.Application). Main thread only.
class ServiceProvider : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.vanto.Vanto1")

public:
    static constexpr const char* objectPath = "/app/vanto/Vanto";
    static constexpr const char* interfaceName = "app.vanto.Vanto1";
    // The longest text a method that takes a word ("15m", "pause-1h") accepts; longer ones are refused unread.
    static constexpr qsizetype shortArgumentLimit = 4096;

    // Both must outlive the provider.
    ServiceProvider(PasteboardMonitor& monitor, Pasteboard& selection, QObject* parent = nullptr);

    // Serves the interface, and the adaptors that are children of the provider, at objectPath on the connection;
    // false when the path is taken.
    bool registerOn(QDBusConnection connection);
    // Answers the intents' methods through `intents`, which must outlive the provider. Until then they change
    // nothing and answer nothing.
    void setIntents(AppIntents* intents) { m_intents = intents; }

    // Records the selection; `done` gets an empty text once it is recorded, else errorText().
    void addSelection(std::function<void(const QString& error)> done);
    // "Vanto couldn’t add this to its history.", in the user's language.
    static QString errorText();

public slots:
    // Over D-Bus only: "" once the selection is in the history, else errorText(). The reply is sent when the
    // outcome is known.
    Q_SCRIPTABLE QString AddSelection();
    // Opens the history panel, merged with the calls of the same burst (MergedRequests). A caller with an activation
    // token calls org.freedesktop.Application's ActivateAction "open" instead, whose platform data carries it.
    Q_SCRIPTABLE void OpenPanel();
    // "15m", "1h" or "tomorrow" ("" is an hour); answers "Vanto is paused until …". Any other duration is an
    // InvalidArgs error that names the accepted ones (and repeats the duration when it is short).
    Q_SCRIPTABLE QString PauseCapture(const QString& duration);
    // Answers "Vanto is capturing again." or "Vanto wasn’t paused.".
    Q_SCRIPTABLE QString ResumeCapture();

private:
    PasteboardMonitor& m_monitor;
    Pasteboard& m_selection;
    AppIntents* m_intents = nullptr;
    MergedRequests m_openRequests;
};

}  // namespace vanto
