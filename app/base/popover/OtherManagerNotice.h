#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>

#include "core/support/Scheduler.h"
#include "platform/Announcer.h"
#include "platform/OtherClipboardManagers.h"

#include <optional>
#include <string>

namespace vanto {

class AppSettings;

// What the panel says of another clipboard manager found running when it opened: the manager itself until the
// user quits or dismisses it, then for a short while the name of the one just quit. Main thread only.
class OtherManagerNotice : public QObject {
    Q_OBJECT

public:
    // What it works with; each must outlive it.
    struct Services {
        Scheduler& scheduler;
        Announcer& announcer;
        OtherClipboardManagers& otherClipboardManagers;
    };

    // How long the notice that the other clipboard manager has quit stays.
    static constexpr Seconds quitNoticeDuration{5.0};

    OtherManagerNotice(AppSettings& settings, Services services, QObject* parent = nullptr);

    const std::optional<RunningApplication>& manager() const { return m_manager; }
    void setManager(std::optional<RunningApplication> application);
    // The manager just quit, for the notice that says so.
    const std::optional<std::string>& quitName() const { return m_quitName; }
    // Asks the manager to quit; its name stays for quitNoticeDuration.
    void quit();
    // Stops mentioning the manager: a running one is remembered in the settings, so that later openings leave it
    // out too.
    void dismiss();

signals:
    void managerChanged();
    void quitNameChanged();

private:
    void setQuitName(std::optional<std::string> name);

    AppSettings& m_settings;
    Services m_services;
    std::optional<RunningApplication> m_manager;
    std::optional<std::string> m_quitName;
};

}  // namespace vanto
