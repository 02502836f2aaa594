#include "app/capture/SnapshotReader.h"

#include "app/capture/HtmlText.h"
#include "app/capture/Thumbnails.h"
#include "app/settings/AppSettings.h"
#include "core/classify/PasteboardMarker.h"
#include "core/classify/RtfReader.h"
#include "core/classify/TypeIdentifiers.h"
#include "core/support/Localization.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <utility>

namespace vanto {

namespace {

constexpr std::array<const char*, 3> plainTextTargets = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
constexpr std::array<const char*, 2> rtfTargets = {"text/rtf", "application/rtf"};
constexpr const char* htmlTarget = "text/html";
constexpr std::array<std::pair<const char*, std::string_view>, 5> imageTargets = {{
    {"image/gif", TypeIdentifiers::gif},
    {"image/png", TypeIdentifiers::png},
    {"image/tiff", TypeIdentifiers::tiff},
    {"image/jpeg", TypeIdentifiers::jpeg},
    {"image/heic", TypeIdentifiers::heic},
}};
constexpr const char* uriListTarget = "text/uri-list";
constexpr const char* copiedFilesTarget = "x-special/gnome-copied-files";
constexpr const char* colorTarget = "application/x-color";

// The screenshot tool whose copies are named "Screenshot".
constexpr std::string_view screenshotTool = "com.apple.screencaptureui";

// Text targets of C programs may carry their terminator.
std::string textOf(const Bytes& data) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return Utf8::repaired(text);
}

// The data of the first target that is offered and can be read.
template <std::size_t n>
std::optional<Bytes> firstOffered(Pasteboard& pasteboard, const PasteboardSnapshot& snapshot,
                                  const std::array<const char*, n>& targets) {
    for (const char* target : targets) {
        if (!snapshot.types.contains(target)) continue;
        if (auto data = pasteboard.data(target)) return data;
    }
    return std::nullopt;
}

// The local path of one line of a URI list: strict URLs keep their exact bytes; sloppy ones (raw spaces or
// non-ASCII text) go through Qt's tolerant parser.
std::optional<std::string> localPath(std::string_view line) {
    if (const auto url = URL::parse(line)) {
        if (!url->isFileURL()) return std::nullopt;
        if (auto path = url->filePath(); path && path->starts_with('/')) return path;
        return std::nullopt;
    }
    QUrl url(QString::fromUtf8(line.data(), qsizetype(line.size())), QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile() || !(url.host().isEmpty() || url.host() == u"localhost"))
        return std::nullopt;
    url.setHost(QString());
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    if (!path.startsWith('/') || path.contains('\0')) return std::nullopt;
    return path.toStdString();
}

std::vector<std::string> filePaths(const std::string& list) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string_view line(list.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Comments, and the "copy" or "cut" line of the GNOME list.
        if (line.empty() || line.front() == '#' || line.find(':') == std::string_view::npos) continue;
        if (auto path = localPath(line)) paths.push_back(std::move(*path));
    }
    return paths;
}

PasteboardSnapshot::File fileAt(const std::string& path, bool withThumbnail) {
    const std::filesystem::path fsPath(path);
    std::error_code error;
    const auto status = std::filesystem::status(fsPath, error);
    std::int64_t byteCount = 0;
    if (!error && std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(fsPath, error);
        if (!error) byteCount = static_cast<std::int64_t>(size);
    }
    std::string extension = fsPath.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const auto type = extension.empty() ? std::nullopt : TypeIdentifiers::forExtension(extension);
    return {URL::fileURL(path), std::string(type.value_or(TypeIdentifiers::data)), byteCount,
            withThumbnail ? Thumbnails::png(QFile::decodeName(QByteArray::fromStdString(path))) : std::nullopt};
}

// Four 16-bit channels, red, green, blue and alpha, in the machine's byte order.
std::optional<ColorValue> colorOf(const Bytes& data) {
    if (data.size() != 4 * sizeof(std::uint16_t)) return std::nullopt;
    std::array<std::uint16_t, 4> channels{};
    std::memcpy(channels.data(), data.data(), data.size());
    const auto unit = [](std::uint16_t value) { return value / 65535.0; };
    return ColorValue::fromRGB(unit(channels[0]), unit(channels[1]), unit(channels[2]), unit(channels[3]));
}

}  // namespace

SnapshotReader::SnapshotReader(Workspace& workspace, const AppSettings& settings)
    : m_workspace(workspace), m_settings(settings) {}

std::optional<PasteboardSnapshot> SnapshotReader::makeSnapshot(Pasteboard& pasteboard) {
    const std::vector<std::string> types = pasteboard.types();
    if (types.empty()) return std::nullopt;
    PasteboardSnapshot snapshot;
    snapshot.types.insert(types.begin(), types.end());
    const std::string hint(PasteboardMarker::kdePasswordManagerHint);
    if (snapshot.types.contains(hint)) {
        const auto value = pasteboard.data(hint);
        if (value && Text::trimmed(textOf(*value)) == PasteboardMarker::kdePasswordManagerSecret)
            snapshot.types.emplace(PasteboardMarker::concealed);
    }

    // The source: the owner of the copy, else the active window's application; a source marker names it better.
    const auto owner = pasteboard.ownerWindow();
    std::optional<RunningApplication> application = owner ? m_workspace.applicationOwning(*owner) : std::nullopt;
    if (!application) application = m_workspace.frontmostApplication();
    const std::string sourceMarker(PasteboardMarker::source);
    if (snapshot.types.contains(sourceMarker)) {
        const auto value = pasteboard.data(sourceMarker);
        if (std::string marked = value ? textOf(*value) : std::string(); !marked.empty())
            snapshot.sourceBundleID = std::move(marked);
    }
    if (!snapshot.sourceBundleID && application) snapshot.sourceBundleID = application->bundleID;
    snapshot.sourceAppName = appName(snapshot.sourceBundleID);
    if (!snapshot.sourceAppName && application) snapshot.sourceAppName = application->name;
    snapshot.creditRemoteSource();

    if (snapshot.isMarkedThrowaway()) return snapshot;
    if (snapshot.sourceBundleID) {
        const auto& excluded = m_settings.excludedApps();
        if (std::any_of(excluded.begin(), excluded.end(),
                        [&](const ExcludedApp& app) { return app.bundleID == *snapshot.sourceBundleID; }))
            return snapshot;
    }

    if (const auto text = firstOffered(pasteboard, snapshot, plainTextTargets)) snapshot.string = textOf(*text);
    if (snapshot.isMarkedConcealed()) return snapshot;

    if (snapshot.types.contains(colorTarget)) {
        if (const auto data = pasteboard.data(colorTarget)) snapshot.color = colorOf(*data);
    }

    std::optional<Bytes> fileList;
    if (snapshot.types.contains(uriListTarget)) fileList = pasteboard.data(uriListTarget);
    if (!fileList && snapshot.types.contains(copiedFilesTarget)) fileList = pasteboard.data(copiedFilesTarget);
    if (fileList) {
        const std::vector<std::string> paths = filePaths(textOf(*fileList));
        if (!paths.empty()) {
            snapshot.file = fileAt(paths.front(), true);
            for (std::size_t i = 1; i < paths.size(); ++i) snapshot.moreFiles.push_back(fileAt(paths[i], false));
            return snapshot;
        }
    }

    if (!snapshot.string) {
        for (const auto& [target, typeIdentifier] : imageTargets) {
            if (!snapshot.types.contains(target)) continue;
            auto data = pasteboard.data(target);
            if (!data) continue;
            PasteboardSnapshot::Image image{.typeIdentifier = std::string(typeIdentifier)};
            if (const auto size = Thumbnails::pixelSize(*data)) {
                image.pixelWidth = size->width;
                image.pixelHeight = size->height;
            }
            // Data this large cannot be kept anyway.
            if (static_cast<std::int64_t>(data->size()) <= AppSettings::maximumImageBytes)
                image.thumbnailPNG = Thumbnails::png(*data);
            image.data = std::move(*data);
            snapshot.image = std::move(image);
            return snapshot;
        }
    } else if (static_cast<std::int64_t>(snapshot.string->size()) > AppSettings::maximumTextBytes) {
        return snapshot;
    }

    snapshot.rtf = firstOffered(pasteboard, snapshot, rtfTargets);
    if (snapshot.types.contains(htmlTarget)) snapshot.html = pasteboard.data(htmlTarget);
    if (snapshot.string) return snapshot;

    if (snapshot.rtf) {
        const std::string_view rtf(reinterpret_cast<const char*>(snapshot.rtf->data()), snapshot.rtf->size());
        if (auto text = RtfReader::plainText(rtf)) {
            snapshot.string = std::move(*text);
            return snapshot;
        }
    }
    if (snapshot.html) snapshot.string = HtmlText::plainText(*snapshot.html);
    return snapshot;
}

std::optional<std::string> SnapshotReader::appName(const std::optional<std::string>& bundleID) {
    if (!bundleID) return std::nullopt;
    if (*bundleID == screenshotTool) return Localization::text("Screenshot");
    return m_workspace.applicationName(*bundleID);
}

}  // namespace vanto
