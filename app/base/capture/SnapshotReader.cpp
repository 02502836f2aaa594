#include "app/base/capture/SnapshotReader.h"

#include "app/base/capture/HtmlText.h"
#include "app/base/capture/Thumbnails.h"
#include "app/base/preferences/AppSettings.h"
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
#include <set>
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

// Markers and colours hold a few bytes.
constexpr std::int64_t markerBytes = 4096;

// The data of the first of the targets that is offered and can be read, up to `limit` bytes.
template <std::size_t n>
std::optional<Pasteboard::Data> firstOffered(Pasteboard::Content& content, const PasteboardSnapshot& snapshot,
                                             const std::array<const char*, n>& targets, std::int64_t limit) {
    for (const char* target : targets) {
        if (!snapshot.types.contains(target)) continue;
        if (auto data = content.data(target, limit)) return data;
    }
    return std::nullopt;
}

// The text of a short target: a marker or a list; none when it is not offered, cannot be read, or is too long.
std::optional<std::string> shortText(Pasteboard::Content& content, const PasteboardSnapshot& snapshot,
                                     const std::string& target, std::int64_t limit = markerBytes) {
    if (!snapshot.types.contains(target)) return std::nullopt;
    const auto data = content.data(target, limit);
    if (!data || data->sizeOverLimit) return std::nullopt;
    return textOf(data->bytes);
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

// Calls `each` with the local path of every file line of a URI list.
template <typename Each>
void forEachPath(const std::string& list, Each each) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string_view line(list.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Comments, and the "copy" or "cut" line of the GNOME list.
        if (line.empty() || line.front() == '#' || line.find(':') == std::string_view::npos) continue;
        if (const std::optional<std::string> path = localPath(line)) each(*path);
    }
}

// The files of the list, the first with its thumbnail. The records are counted first and made once, in place: a
// list of 100,000 files is held neither as paths too nor, while the records grow, twice.
void readFiles(const std::string& list, PasteboardSnapshot& snapshot) {
    std::size_t count = 0;
    forEachPath(list, [&](const std::string&) { ++count; });
    if (count > 1) snapshot.moreFiles.reserve(count - 1);
    forEachPath(list, [&](const std::string& path) {
        if (!snapshot.file)
            snapshot.file = fileAt(path, true);
        else
            snapshot.moreFiles.push_back(fileAt(path, false));
    });
}

// Four 16-bit channels, red, green, blue and alpha, in the machine's byte order.
std::optional<ColorValue> colorOf(const Bytes& data) {
    if (data.size() != 4 * sizeof(std::uint16_t)) return std::nullopt;
    std::array<std::uint16_t, 4> channels{};
    std::memcpy(channels.data(), data.data(), data.size());
    const auto unit = [](std::uint16_t value) { return value / 65535.0; };
    return ColorValue::fromRGB(unit(channels[0]), unit(channels[1]), unit(channels[2]), unit(channels[3]));
}

// What the main thread knows of the copy before its content is read.
struct Known {
    std::optional<std::string> applicationBundleID;
    std::set<std::string, std::less<>> excludedBundleIDs;
};

// A read on the clipboard's thread, and what is left for the main thread.
struct Reading {
    SnapshotReader::Result result;
    // The text is to come from the HTML, which only the main thread can convert.
    bool needsTextFromHtml = false;
};

// The snapshot of the content, read on the clipboard's thread.
void readContent(Pasteboard::Content& content, const Known& known, Reading& reading) {
    const std::vector<std::string> types = content.types();
    if (types.empty()) return;
    PasteboardSnapshot& snapshot = reading.result.snapshot.emplace();
    snapshot.types.insert(types.begin(), types.end());
    const auto hint = shortText(content, snapshot, std::string(PasteboardMarker::kdePasswordManagerHint));
    if (hint && Text::trimmed(*hint) == PasteboardMarker::kdePasswordManagerSecret)
        snapshot.types.emplace(PasteboardMarker::concealed);

    // The source: a source marker names it better than the owner or the active window; the name comes later.
    if (auto marked = shortText(content, snapshot, std::string(PasteboardMarker::source)); marked && !marked->empty())
        snapshot.sourceBundleID = std::move(*marked);
    if (!snapshot.sourceBundleID) snapshot.sourceBundleID = known.applicationBundleID;
    snapshot.creditRemoteSource();

    if (snapshot.isMarkedThrowaway()) return;
    if (snapshot.sourceBundleID && known.excludedBundleIDs.contains(*snapshot.sourceBundleID)) return;

    std::optional<std::int64_t> textSize;
    if (const auto text = firstOffered(content, snapshot, plainTextTargets, AppSettings::maximumTextBytes)) {
        textSize = text->sizeOverLimit;
        if (!textSize) snapshot.string = textOf(text->bytes);
    }
    // A concealed text too long to hold is dropped: a secret cut short would be a wrong one.
    if (snapshot.isMarkedConcealed()) return;

    if (snapshot.types.contains(colorTarget)) {
        if (const auto data = content.data(colorTarget, markerBytes)) snapshot.color = colorOf(data->bytes);
    }

    std::optional<std::string> fileList = shortText(content, snapshot, uriListTarget, AppSettings::maximumTextBytes);
    if (!fileList) fileList = shortText(content, snapshot, copiedFilesTarget, AppSettings::maximumTextBytes);
    if (fileList) {
        readFiles(*fileList, snapshot);
        if (snapshot.file) return;
    }
    if (textSize) {
        reading.result.tooLarge = NotSaved{.isImage = false, .byteCount = *textSize};
        return;
    }

    if (!snapshot.string) {
        for (const auto& [target, typeIdentifier] : imageTargets) {
            if (!snapshot.types.contains(target)) continue;
            auto data = content.data(target, AppSettings::maximumImageBytes);
            if (!data) continue;
            if (data->sizeOverLimit) {
                reading.result.tooLarge = NotSaved{.isImage = true, .byteCount = *data->sizeOverLimit};
                return;
            }
            PasteboardSnapshot::Image image{.typeIdentifier = std::string(typeIdentifier)};
            if (const auto size = Thumbnails::pixelSize(data->bytes)) {
                image.pixelWidth = size->width;
                image.pixelHeight = size->height;
            }
            // (Data too large to keep has not been read at all.)
            image.thumbnailPNG = Thumbnails::png(data->bytes);
            image.data = std::move(data->bytes);
            snapshot.image = std::move(image);
            return;
        }
    } else if (static_cast<std::int64_t>(snapshot.string->size()) > AppSettings::maximumTextBytes) {
        return;
    }

    // Rich text longer than a text capture keeps is left out; without plain text it stands for the copy.
    std::optional<std::int64_t> richTextSize;
    const auto richText = [&](std::optional<Pasteboard::Data> data) -> std::optional<Bytes> {
        if (!data) return std::nullopt;
        if (data->sizeOverLimit) {
            richTextSize = std::max(richTextSize.value_or(0), *data->sizeOverLimit);
            return std::nullopt;
        }
        return std::move(data->bytes);
    };
    snapshot.rtf = richText(firstOffered(content, snapshot, rtfTargets, AppSettings::maximumTextBytes));
    if (snapshot.types.contains(htmlTarget))
        snapshot.html = richText(content.data(htmlTarget, AppSettings::maximumTextBytes));
    if (snapshot.string) return;

    if (snapshot.rtf) {
        const std::string_view rtf(reinterpret_cast<const char*>(snapshot.rtf->data()), snapshot.rtf->size());
        if (auto text = RtfReader::plainText(rtf)) {
            snapshot.string = std::move(*text);
            return;
        }
    }
    if (snapshot.html) {
        reading.needsTextFromHtml = true;
    } else if (richTextSize) {
        reading.result.tooLarge = NotSaved{.isImage = false, .byteCount = *richTextSize};
    }
}

}  // namespace

SnapshotReader::SnapshotReader(Workspace& workspace, const AppSettings& settings)
    : m_workspace(workspace), m_settings(settings) {}

void SnapshotReader::makeSnapshot(Pasteboard& pasteboard, std::function<void(Result)> done) {
    // The owner of the copy, else the active window's application.
    const auto owner = pasteboard.ownerWindow();
    std::optional<RunningApplication> application = owner ? m_workspace.applicationOwning(*owner) : std::nullopt;
    if (!application) application = m_workspace.frontmostApplication();
    Known known;
    if (application) known.applicationBundleID = application->bundleID;
    for (const ExcludedApp& excluded : m_settings.excludedApps()) known.excludedBundleIDs.insert(excluded.bundleID);

    auto reading = std::make_shared<Reading>();
    pasteboard.read(
        timeout,
        [known = std::move(known), reading](Pasteboard::Content& content) {
            readContent(content, known, *reading);
            if (content.hasTimedOut() || content.hasChanged())
                reading->result = Result{.snapshot = {},
                                         .tooLarge = {},
                                         .hasTimedOut = content.hasTimedOut(),
                                         .hasChanged = content.hasChanged()};
        },
        [self = std::weak_ptr<SnapshotReader*>(m_self), reading, application, done = std::move(done)] {
            const auto alive = self.lock();
            if (!alive) return;
            Result& result = reading->result;
            if (PasteboardSnapshot* snapshot = result.snapshot ? &*result.snapshot : nullptr) {
                snapshot->sourceAppName = (*alive)->appName(snapshot->sourceBundleID);
                if (!snapshot->sourceAppName && application) snapshot->sourceAppName = application->name;
                snapshot->creditRemoteSource();
                if (reading->needsTextFromHtml) snapshot->string = HtmlText::plainText(*snapshot->html);
            }
            done(std::move(result));
        });
}

std::optional<std::string> SnapshotReader::appName(const std::optional<std::string>& bundleID) {
    if (!bundleID) return std::nullopt;
    if (*bundleID == screenshotTool) return Localization::text("Screenshot");
    return m_workspace.applicationName(*bundleID);
}

}  // namespace vanto
