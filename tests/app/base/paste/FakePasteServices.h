#pragma once

// The real history, settings, capture monitor and paster over fakes of the clipboard, the workspace and the
// keyboard, in virtual time: what the paster's tests and the panel's work with.
#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/paste/Paster.h"
#include "app/base/preferences/AppSettings.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeKeyInjection.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeVideoProbe.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/support/ManualTime.h"

#include <QTemporaryDir>

#include <cstdint>

namespace vanto::testing {

struct FakePasteServices {
    // This application's process.
    static constexpr std::int64_t ownProcess = 100;

    // Where `lendsPrimarySelection`, the paster lends items to `primary` for the terminals that paste from there.
    explicit FakePasteServices(bool lendsPrimarySelection)
        : paster(history, monitor, settings,
                 Paster::Services{pasteboard, workspace, keys, layout, accessibility, temporaryFiles, time, time,
                                  ownProcess, lendsPrimarySelection ? &primary : nullptr}) {}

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
    // The primary selection, which the terminals that paste with Shift+Insert read.
    FakePasteboard primary;
    Paster paster;
};

}  // namespace vanto::testing
