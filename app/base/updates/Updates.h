#pragma once

#include "platform/UpdateFramework.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vanto {

class UpdateEvents;

// Software updates as the settings window sees them: whether updating is available at all, the framework's
// automatic-check setting, a silent check for "Check Now" whose outcome the update row shows and the screen reader
// speaks, and the hand-over to the framework's own windows to install. Without a framework (always on Linux, where
// the distribution's packages bring new versions) nothing is available and every operation does nothing.
// Main thread only.
class Updates : public QObject {
    Q_OBJECT

public:
    // What the update row shows.
    struct CheckState {
        enum class Kind { available, idle, checking, upToDate, failed };
        Kind kind = Kind::idle;
        // The version found, for `available`.
        QString label;

        static CheckState available(const QString& label) { return {Kind::available, label}; }
        friend bool operator==(const CheckState&, const CheckState&) = default;
    };

    // "2.1" when both texts agree, else "2.1 (2104)".
    static QString versionLabel(const UpdateFramework::FoundUpdate& update);

    // Starts the framework at once; none means no update support. The framework must outlive this. `alerts` brings
    // the framework's own windows in front of the user (windows are the GUI's to move); needed with a framework.
    Updates(UpdateFramework* framework, std::unique_ptr<UpdateFramework::UserInterfaceDelegate> alerts,
            QObject* parent = nullptr);
    ~Updates() override;

    bool isAvailable() const { return m_framework != nullptr; }
    // The framework's own setting: false and unchangeable without one.
    bool checksAutomatically() const;
    void setChecksAutomatically(bool checks);

    const CheckState& checkState() const { return m_checkState; }

    // Starts a silent check, unless one runs; while the framework's own cycle runs, brings that forward instead.
    void checkNow();
    // Opens the framework's window for the version found, which lets the user install it.
    void install();
    // Clears an earlier "up to date" or "failed"; a found version and a running check stay.
    void resetStatus();

signals:
    void checkStateChanged();

private:
    // Outcomes of the framework's cycles. Only a found update changes the state after a check the framework
    // started itself.
    void found(const QString& label);
    void notFound();
    void failed(const UpdateFramework::Error& error);
    void endProbeUpToDate();
    // Sets the state and speaks the text, unless the state is that already.
    void settle(const CheckState& state, const QString& announcement);
    void setCheckState(const CheckState& state);

    UpdateFramework* m_framework;
    std::unique_ptr<UpdateFramework::UserInterfaceDelegate> m_alerts;
    std::unique_ptr<UpdateEvents> m_events;
    CheckState m_checkState;
    bool m_isProbing = false;
};

}  // namespace vanto
