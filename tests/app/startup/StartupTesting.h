#pragma once

#include "app/base/history/ClipHistory.h"
#include "app/startup/AppDelegate.h"
#include "platform/fake/FakeAnnouncer.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakeFileManager.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyInjection.h"
#include "platform/fake/FakeKeyboardFocus.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeKeyringWatcher.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeOtherClipboardManagers.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakePointerWatcher.h"
#include "platform/fake/FakeScreenLock.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeTextAccessibility.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeVideoProbe.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/support/FakeKeyring.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vanto::testing {

// The application object of the test binary (widgets, offscreen).
void ensureApplication();
// Handles events until the condition holds; false after thirty seconds.
bool waitFor(const std::function<bool()>& condition);

// The lines written to the log while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    int count(const std::string& line) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A delegate over the fakes, in virtual time, with its store in a folder of the test's own.
class DelegateTest : public ::testing::Test {
protected:
    static constexpr const char* service = "app.vanto.Vanto";

    DelegateTest();
    ~DelegateTest() override;

    // Makes and launches a delegate with its folders in the test's folder; waits until its start-up task has run.
    void launch(AppDelegate::Options options = {});
    // The same over these defaults and this login item, with the folders the options name.
    void launchWith(Defaults& settingsDefaults, LoginItem& startsAtLogin, AppDelegate::Options options);
    // Quits the delegate, waits until the quit path has finished, and drops it.
    void quit();
    // Polls the clipboard once, as the capture loop does.
    void poll() { time.advance(PasteboardMonitor::interval); }
    void copy(const std::string& text);
    ClipHistory& history() { return *delegate->history(); }
    std::vector<std::string> texts() const;
    // The texts saved in the database file, read with the key the keyring holds (one "<error>" while the file is
    // busy).
    std::vector<std::string> storedTexts() const;
    std::filesystem::path databaseFile() const;
    AppDelegate::Services services(Defaults& settingsDefaults, LoginItem& startsAtLogin);

    QTemporaryDir folder;
    ManualTime time;
    FakeDefaults defaults;
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
    FakePasteboard clipboard;
    // The clipboard the delegate works with: the fake, unless a test puts another in its place before launching.
    Pasteboard* usedClipboard = &clipboard;
    FakePasteboard selection;
    FakeWorkspace workspace;
    FakeClipboardAccess access;
    FakeTextRecognizer recognizer;
    FakeVideoProbe videoProbe;
    FakeHotKeyCenter hotKeys;
    FakeKeyboardLayout keyboardLayout;
    FakeScreenLock screenLock;
    FakeKeyringWatcher keyringWatcher;
    FakeKeyInjection keys;
    FakeAccessibilityPermission accessibility;
    FakeScreens screens;
    FakeTextAccessibility textAccessibility;
    FakePointerWatcher pointerWatcher;
    FakeKeyboardFocus keyboardFocus;
    FakeAnnouncer announcer;
    FakeLoginItem loginItem;
    FakeFileManager fileManager;
    // Counts the panel's looks for other clipboard managers.
    struct CountedManagers : FakeOtherClipboardManagers {
        std::optional<RunningApplication> running(const std::set<std::string>& excluding) override {
            ++lookups;
            return FakeOtherClipboardManagers::running(excluding);
        }
        int lookups = 0;
    } otherManagers;
    std::unique_ptr<AppDelegate> delegate;
};

}  // namespace vanto::testing
