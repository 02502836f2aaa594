#include "app/gui/panel/PanelOtherActions.h"

#include "app/base/history/ClipHistory.h"
#include "app/base/popover/Beeper.h"
#include "app/base/popover/LinkURL.h"
#include "app/base/preferences/AppSettings.h"
#include "app/gui/panel/SavedCopies.h"
#include "core/support/Log.h"
#include "platform/DesktopOpener.h"
#include "platform/FileManager.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <filesystem>
#include <vector>

namespace vanto {

namespace {

const QString action = QStringLiteral("action");

// Files and folders only: a pipe or a device would hold the application it is handed to.
std::vector<std::filesystem::path> existingFiles(const MediaInfo& media) {
    std::vector<std::filesystem::path> files;
    for (const URL& url : media.allFileURLs()) {
        const std::optional<std::string> path = url.filePath();
        if (path && RegularFile::canBeHandedOn(*path)) files.emplace_back(*path);
    }
    return files;
}

bool isSpecialFile(const URL& url) {
    const std::optional<std::string> path = url.filePath();
    return path && RegularFile::kind(std::filesystem::path(*path)) == RegularFile::Kind::other;
}

}  // namespace

PanelOtherActions::PanelOtherActions(Services services, ClosePanel closePanel, QObject* parent)
    : QObject(parent), m_services(services), m_closePanel(std::move(closePanel)) {}

void PanelOtherActions::showInFiles(const ClipItem& item) {
    const MediaInfo* media = item.content.asMedia();
    if (!media || !media->fileURL) return;
    std::vector<std::filesystem::path> files;
    // A file gone is still looked for in its folder; a pipe or a device is not shown.
    for (const URL& url : media->allFileURLs())
        if (const std::optional<std::string> path = url.filePath(); path && !isSpecialFile(url))
            files.emplace_back(*path);
    if (files.empty()) {
        m_services.beeper.beep();
        return;
    }
    m_closePanel(action);
    m_services.fileManager.showItems(files, {});
}

bool PanelOtherActions::openExistingFiles(const MediaInfo& media) {
    const std::vector<std::filesystem::path> files = existingFiles(media);
    for (const std::filesystem::path& file : files) m_services.opener.open(URL::fileURL(file.string()));
    return !files.empty();
}

void PanelOtherActions::open(const ClipItem& item) {
    if (const MediaInfo* media = item.content.asMedia()) {
        if (media->fileURL) {
            m_closePanel(action);
            openExistingFiles(*media);
        } else if (media->isGroup()) {
            // Further files without a first one: open what is there rather than hand over to the viewer, which
            // hands groups back here.
            if (existingFiles(*media).empty()) {
                m_services.beeper.beep();
                return;
            }
            m_closePanel(action);
            openExistingFiles(*media);
        } else {
            openInViewer(item);
        }
        return;
    }
    if (const std::string* link = item.content.asLink()) {
        const std::optional<URL> url = URL::parseEncoding(LinkURL::text(*link));
        if (!url) return;
        m_closePanel(action);
        m_services.opener.open(*url);
        return;
    }
    m_services.beeper.beep();
}

void PanelOtherActions::openInViewer(const ClipItem& item) {
    const MediaInfo* media = item.content.asMedia();
    if (!media) return;
    if (media->isGroup()) {
        open(item);
        return;
    }
    if (media->fileURL) {
        if (isSpecialFile(*media->fileURL)) {
            m_services.beeper.beep();
            return;
        }
        m_closePanel(action);
        m_services.opener.open(*media->fileURL);
        return;
    }
    // The panel stays open while the bytes are read and the copy is written.
    m_services.history.blob(item.id, this, [this, name = media->name, type = media->typeIdentifier](auto blob) {
        if (!blob) return;
        const std::filesystem::path folder(QFile::encodeName(m_services.settings.saveFolder()).toStdString());
        const std::optional<std::filesystem::path> copy = SavedCopies::save(*blob, name, type, folder);
        if (!copy) {
            m_services.beeper.beep();
            return;
        }
        m_closePanel(action);
        m_services.opener.open(URL::fileURL(copy->string()));
    });
}

void PanelOtherActions::openPrivacySettings() {
    m_closePanel(action);
    Log::info(Log::Category::app) << "Privacy settings requested: this desktop has none to show";
}

}  // namespace vanto
