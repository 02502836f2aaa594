#pragma once

#include "core/model/ClipItem.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vanto {

class AppSettings;
class Beeper;
class ClipHistory;
class DesktopOpener;
class FileManager;

// What the panel does with an item besides pasting it: opening it, opening it in the viewer (saving a copy first
// when the item lives only in the history), showing its files in the file manager. The panel closes only when
// something is about to open. Main thread only.
class PanelOtherActions : public QObject {
    Q_OBJECT

public:
    struct Services {
        ClipHistory& history;
        AppSettings& settings;
        FileManager& fileManager;
        DesktopOpener& opener;
        Beeper& beeper;
    };
    // Closes the panel for the reason given.
    using ClosePanel = std::function<void(const QString& reason)>;

    PanelOtherActions(Services services, ClosePanel closePanel, QObject* parent = nullptr);

    // Media with files: the file manager selects all of them. Anything else: nothing.
    void showInFiles(const ClipItem& item);
    // Files in their default applications (missing ones skipped), links in the browser or their scheme's handler,
    // media without a file in the viewer; other kinds beep.
    void open(const ClipItem& item);
    // The desktop's default viewer for the media's file, or for a copy saved into the save folder.
    void openInViewer(const ClipItem& item);
    // This desktop has no privacy settings to show: the panel closes and the request is logged.
    void openPrivacySettings();

private:
    // Opens the files that exist; false when none does.
    bool openExistingFiles(const MediaInfo& media);

    Services m_services;
    ClosePanel m_closePanel;
};

}  // namespace vanto
