#pragma once

#include "core/classify/PasteboardSnapshot.h"

#include <optional>
#include <string>

namespace vanto {

class AppSettings;
class Pasteboard;
class Workspace;

// Reads one clipboard into the snapshot that the classifier decides on, in a fixed order of precedence, and stops
// as soon as the rest would not change the outcome: throwaway copies, copies from excluded applications and
// concealed copies are not read beyond what skipping or protecting them needs, files are not read for images or
// rich text, and a text too long to keep is not read for rich text. Main thread only.
//
// Targets, in order of preference: plain text from "text/plain;charset=utf-8", "UTF8_STRING", "text/plain"; RTF
// from "text/rtf", "application/rtf"; HTML from "text/html"; images from "image/gif", "image/png", "image/tiff",
// "image/jpeg", "image/heic"; files from "text/uri-list", else "x-special/gnome-copied-files"; a colour from
// "application/x-color". A copy marked x-kde-passwordManagerHint = "secret" counts as concealed.
class SnapshotReader {
public:
    // Both must outlive the reader.
    SnapshotReader(Workspace& workspace, const AppSettings& settings);

    // None when the clipboard offers no targets.
    std::optional<PasteboardSnapshot> makeSnapshot(Pasteboard& pasteboard);
    // The display name of the installed application with this identifier; none without one.
    std::optional<std::string> appName(const std::optional<std::string>& bundleID);

private:
    Workspace& m_workspace;
    const AppSettings& m_settings;
};

}  // namespace vanto
