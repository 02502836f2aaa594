#pragma once

#include "app/base/capture/PasteboardMonitor.h"
#include "app/base/files/TemporaryFiles.h"
#include "app/base/history/ClipHistory.h"
#include "app/base/preferences/AppSettings.h"
#include "platform/fake/FakeDefaults.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePermissions.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeVideoProbe.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QSize>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vanto::testing {

// The application object of the test binary (offscreen).
void ensureApplication();

// An image of one colour, encoded in the format ("PNG", "JPEG"; Qt writes no GIF).
Bytes encodedImage(QSize size, const char* format, QColor color = Qt::red);
// A GIF of one transparent pixel.
Bytes gifImage();
// A JPEG of the size whose Exif orientation says it is to be shown turned a quarter clockwise.
Bytes sidewaysJpeg(QSize storedSize);
Bytes bytesOf(std::string_view text);
Pasteboard::Representation text(std::string_view value, std::string type = "UTF8_STRING");

// The lines written to the log while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    std::vector<std::string> lines() const;
    int count(const std::string& line) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A monitor over the fake clipboard, workspace and media services, recording into a history without a store, in
// virtual time.
class CaptureTest : public ::testing::Test {
protected:
    CaptureTest();
    ~CaptureTest() override;

    // A new monitor over the same services: whatever the clipboard holds now is never recorded.
    void remakeMonitor();
    // One poll, which the fake clipboard lets end at once.
    void poll();
    // Waits (for real, without timers) until the condition holds, handling what other threads post meanwhile.
    static bool waitFor(const std::function<bool()>& condition);
    // Polls once more than once ever needed: every background classification has been added.
    void waitForClassifications();
    const std::vector<ClipItem>& items() const { return history->items(); }
    std::string plainTextAt(std::size_t index) const;

    ManualTime time;
    FakeDefaults defaults;
    std::unique_ptr<AppSettings> settings;
    QTemporaryDir folder;
    std::unique_ptr<TemporaryFiles> temporaryFiles;
    std::unique_ptr<ClipHistory> history;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeClipboardAccess access;
    FakeTextRecognizer recognizer;
    FakeVideoProbe videoProbe;
    LogLines log;
    std::unique_ptr<PasteboardMonitor> monitor;
};

}  // namespace vanto::testing
