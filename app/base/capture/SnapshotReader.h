#pragma once

#include "core/classify/PasteboardSnapshot.h"
#include "core/model/NotSaved.h"
#include "core/support/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vanto {

class AppSettings;
class Pasteboard;
class Workspace;

// Reads one clipboard into the snapshot that the classifier decides on, in a fixed order of precedence, and stops
// as soon as the rest would not change the outcome: throwaway copies, copies from excluded applications and
// concealed copies are not read beyond what skipping or protecting them needs, files are not read for images or
// rich text, and a text too long to keep is not read for rich text.
//
// The transfers run off the main thread (another client may hang or flood them), together within `timeout`, and
// no target is taken beyond what capture keeps: a text or image larger than that is not read at all, only its size
// is learnt. Thumbnails and file sizes are read there too. Main thread otherwise.
//
// Targets, in order of preference: plain text from "text/plain;charset=utf-8", "UTF8_STRING", "text/plain"; RTF
// from "text/rtf", "application/rtf"; HTML from "text/html"; images from "image/gif", "image/png", "image/tiff",
// "image/jpeg", "image/heic"; files from "text/uri-list", else "x-special/gnome-copied-files"; a colour from
// "application/x-color". A copy marked x-kde-passwordManagerHint = "secret" counts as concealed.
class SnapshotReader {
public:
    // How long reading one copy may take, its transfers together; an owner that needs longer counts as hung. Room
    // for the largest image capture keeps, sent in small pieces.
    static constexpr Seconds timeout{5.0};

    // What one read gave.
    struct Result {
        // None when the clipboard offered no targets, its owner did not answer in time, or the content changed
        // hands during the read.
        std::optional<PasteboardSnapshot> snapshot;
        // The text or image that the copy stands for held more than capture keeps: what its placeholder says. The
        // snapshot holds everything else.
        std::optional<NotSaved> tooLarge;
        // The owner did not finish in time: what it offered is unknown.
        bool hasTimedOut = false;
        // Another owner took the clipboard, or its owner went away, before the read was done: the read was given up.
        bool hasChanged = false;
    };

    // Both must outlive the reader.
    SnapshotReader(Workspace& workspace, const AppSettings& settings);
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    // Reads the clipboard as it stands; `done` runs on the main thread once the read has finished, unless the
    // reader is gone by then.
    void makeSnapshot(Pasteboard& pasteboard, std::function<void(Result)> done);
    // The display name of the installed application with this identifier; none without one.
    std::optional<std::string> appName(const std::optional<std::string>& bundleID);

private:
    Workspace& m_workspace;
    const AppSettings& m_settings;
    // Reads that finish after the reader is gone find it expired.
    std::shared_ptr<SnapshotReader*> m_self = std::make_shared<SnapshotReader*>(this);
};

}  // namespace vanto
