#pragma once

// The real history, settings, capture monitor and paster over fakes of the desktop, in virtual time: what a panel
// controller works with in the panel tests.
#include "app/capture/PasteboardMonitor.h"
#include "app/files/TemporaryFiles.h"
#include "app/history/ClipHistory.h"
#include "app/panel/PanelController.h"
#include "app/paste/Paster.h"
#include "app/popover/SearchRunner.h"
#include "app/preferences/AppSettings.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeKeyInjection.h"
#include "platform/fake/FakeKeyboardFocus.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeOtherClipboardManagers.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakePointerWatcher.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeTextAccessibility.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeVideoProbe.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/support/ManualTime.h"

#include <QTemporaryDir>

namespace vanto::testing {

struct PanelFakes {
    static constexpr std::int64_t ownProcess = 100;

    // What the controller is made with: these, and the screens, caret, pointer, focus and announcer fakes.
    PanelController::Services services() {
        return PanelController::Services{history,
                                         settings,
                                         paster,
                                         temporaryFiles,
                                         monitor,
                                         workspace,
                                         accessibility,
                                         clipboardAccess,
                                         searchRunner,
                                         time,
                                         time,
                                         PanelController::Platform{screens, textAccessibility, pointerWatcher,
                                                                   keyboardFocus, announcer, &otherManagers},
                                         ownProcess};
    }

    ManualTime time;
    FakeDefaults defaults;
    AppSettings settings{defaults};
    QTemporaryDir folder;
    TemporaryFiles temporaryFiles{time, folder.filePath("temporary").toStdString()};
    ClipHistory history{time, time, temporaryFiles};
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeClipboardAccess clipboardAccess;
    FakeTextRecognizer recognizer;
    FakeVideoProbe videoProbe;
    PasteboardMonitor monitor{
        history, settings, {pasteboard, workspace, clipboardAccess, recognizer, videoProbe, time, time}};
    FakeKeyInjection keys;
    FakeKeyboardLayout layout;
    FakeAccessibilityPermission accessibility;
    Paster paster{
        history, monitor, settings,
        Paster::Services{pasteboard, workspace, keys, layout, accessibility, temporaryFiles, time, time, ownProcess}};
    PoolSearchRunner searchRunner;
    FakeScreens screens;
    FakeTextAccessibility textAccessibility;
    FakePointerWatcher pointerWatcher;
    FakeKeyboardFocus keyboardFocus;
    FakeAnnouncer announcer;
    FakeOtherClipboardManagers otherManagers;
};

}  // namespace vanto::testing
