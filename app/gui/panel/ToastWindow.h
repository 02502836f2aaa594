#pragma once

#include "app/base/popover/Placement.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vanto {

class Announcer;
class OverlayPanel;
class PopoverPresenter;
class Screens;

// The toast that tells what became of a paste or copy: under where the panel was, read out to a screen reader, gone
// after a few seconds. Main thread only.
class ToastWindow : public QObject {
    Q_OBJECT

public:
    // How long a toast stays; longer while a screen reader speaks it.
    static constexpr Seconds duration{3};
    static constexpr Seconds spokenDuration{6};

    // All must outlive the toast.
    struct Services {
        Screens& screens;
        Announcer& announcer;
        Scheduler& scheduler;
        // Where the panel is, should it open again before the toast shows.
        PopoverPresenter& presenter;
    };

    explicit ToastWindow(Services services, QObject* parent = nullptr);
    ~ToastWindow() override;

    // Shows the toast under `placement`'s anchor, in place of one still showing.
    void show(const std::optional<Placement>& placement, const QString& title, const QString& detail);
    // The window, once a toast was shown.
    OverlayPanel* panel() const { return m_panel.get(); }

private:
    Services m_services;
    std::unique_ptr<OverlayPanel> m_panel;
    ScheduledCall m_hide;
};

}  // namespace vanto
