#pragma once

// Qt's headers come first: moc, which reads this header, cannot parse the standard library's concepts otherwise.
#include <QObject>
#include <QString>

#include "app/base/paste/PasteOptions.h"
#include "app/base/paste/PasteReport.h"
#include "app/base/popover/Placement.h"
#include "app/gui/panel/FocusReturn.h"
#include "app/gui/panel/PasteQueue.h"
#include "app/gui/panel/PasteToasts.h"
#include "core/model/ClipItem.h"
#include "core/support/Clock.h"
#include "core/support/Scheduler.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vanto {

class ClipHistory;
class Paster;
class ToastWindow;

// The last step of every paste or copy asked for in the panel: closing it, giving the keyboard back to the
// application it opened over, handing the items to the paster, and telling the user what happened in a toast. Paste
// in Order goes on in its own panel after the first item. Main thread only.
class PanelHandOff : public QObject {
    Q_OBJECT

public:
    // All must outlive the hand-off.
    struct Services {
        Paster& paster;
        ClipHistory& history;
        Workspace& workspace;
        Clock& clock;
        Scheduler& scheduler;
        ToastWindow& toast;
        // What Paste in Order hears the paste keys with; none where keys cannot be watched, and then it pastes only
        // the first item and explains why.
        std::optional<PasteQueue::Services> pasteInOrder;
        // This application's process.
        std::int64_t ownProcess = 0;
    };
    // Where a request comes from: the open panel's placement (none while no panel is open), and the application the
    // panel opened over, where the items go.
    struct Origin {
        std::optional<Placement> placement;
        std::optional<RunningApplication> application;
    };
    // Closes the panel for the reason given.
    using ClosePanel = std::function<void(const QString& reason)>;

    PanelHandOff(Services services, ClosePanel closePanel, QObject* parent = nullptr);
    ~PanelHandOff() override;

    void paste(const Origin& origin, const ClipItem& item, const PasteOptions& options);
    // `items` in paste order.
    void pasteAll(const Origin& origin, const std::vector<ClipItem>& items, const PasteOptions& options);
    void pasteInOrder(const Origin& origin, const std::vector<ClipItem>& items, const PasteOptions& options);
    void copy(const Origin& origin, const ClipItem& item, const PasteOptions& options);
    // Ends a Paste-in-Order run; nothing when none runs.
    void stopPasteInOrder();

private:
    using PasteFunction = std::function<void(const PasteOptions&, std::function<void(PasteReport)>)>;
    // Given the shared toast of the outcome, answers the toast to show.
    using ToastFunction = std::function<std::optional<PasteToasts::Text>(const PasteReport&, const PasteOptions&,
                                                                         std::optional<PasteToasts::Text>)>;
    // What a paste request takes from the panel before closing it.
    struct HandOff {
        std::optional<Placement> placement;
        PasteOptions options;
        std::optional<std::string> destinationName;
        std::optional<RunningApplication> application;
        bool thisAppIsActive = false;
    };

    // Reads the destination and the placement, then closes the panel.
    HandOff begin(const Origin& origin, const PasteOptions& requested);
    // The options aimed at the application the panel opened over: its kind, its paste key, its process (to bring it
    // back) and its client (the reader the paste is for).
    static PasteOptions aimedAt(const std::optional<RunningApplication>& application, const PasteOptions& requested);
    void deliver(const Origin& origin, const PasteOptions& requested, PasteFunction paste, ToastFunction toast);
    // Made on first use; none where keys cannot be watched.
    PasteQueue* pasteQueue();
    static void explainPasteInOrderPermission();

    Services m_services;
    ClosePanel m_closePanel;
    FocusReturn m_focusReturn;
    std::unique_ptr<PasteQueue> m_pasteQueue;
};

}  // namespace vanto
