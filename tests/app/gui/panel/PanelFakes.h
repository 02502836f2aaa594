#pragma once

// The paster's services and the rest of the desktop's fakes, in virtual time: what a panel controller works with in
// the panel tests.
#include "app/base/popover/SearchRunner.h"
#include "app/gui/panel/PanelController.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeKeyboardFocus.h"
#include "platform/fake/FakeOtherClipboardManagers.h"
#include "platform/fake/FakePointerWatcher.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeTextAccessibility.h"
#include "tests/app/base/paste/FakePasteServices.h"

namespace vanto::testing {

struct PanelFakes : FakePasteServices {
    PanelFakes() : FakePasteServices(false) {}

    // What the controller is made with: these, and the screens, caret, pointer, focus and announcer fakes.
    PanelController::Services services() { return services(searchRunner); }
    // The same with another search runner.
    PanelController::Services services(SearchRunner& runner) {
        return PanelController::Services{history,
                                         settings,
                                         paster,
                                         temporaryFiles,
                                         monitor,
                                         workspace,
                                         accessibility,
                                         clipboardAccess,
                                         runner,
                                         time,
                                         time,
                                         PanelController::Platform{screens, textAccessibility, pointerWatcher,
                                                                   keyboardFocus, announcer, &otherManagers},
                                         ownProcess};
    }

    PoolSearchRunner searchRunner;
    FakeScreens screens;
    FakeTextAccessibility textAccessibility;
    FakePointerWatcher pointerWatcher;
    FakeKeyboardFocus keyboardFocus;
    FakeAnnouncer announcer;
    FakeOtherClipboardManagers otherManagers;
};

}  // namespace vanto::testing
