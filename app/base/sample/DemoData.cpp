#include "app/base/sample/DemoData.h"

#include "app/base/capture/Thumbnails.h"
#include "app/base/sample/SeedData.h"
#include "core/classify/Classifier.h"
#include "core/classify/TypeIdentifiers.h"
#include "core/support/Clock.h"
#include "core/text/Utf8.h"
#include "platform/Defaults.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

namespace vanto::DemoData {

namespace {

namespace fs = std::filesystem;

constexpr double minute = 60;

struct TextSample {
    const char* sourceAppName;
    const char* sourceBundleID;
    int minutesAgo;
    const char* text;
};

// Before the photos.
constexpr std::array<TextSample, 5> leadingSamples{{
    {"Mail", "com.apple.mail", 2,
     "https://billing.orbitgear.io/invoices/INV-2041?utm_source=newsletter&utm_medium=email&utm_campaign=october"},
    {"Contacts", "com.apple.AddressBook", 5, "Maya Patel"},
    {"Contacts", "com.apple.AddressBook", 6, "m.patel@example.com"},
    {"Contacts", "com.apple.AddressBook", 7, "1200 Larimer Street, Denver, CO 80205"},
    {"Safari", "com.apple.Safari", 11,
     "$ git clone https://github.com/orbit-gears/storefront.git\n$ cd storefront && npm install\n"},
}};

// After the photos.
constexpr std::array<TextSample, 3> trailingSamples{{
    {"Slack", "com.tinyspeck.slackmacgap", 34,
     "Let’s move the launch review to Thursday at 2 — I’ll bring the updated mockups."},
    {"Figma", "com.figma.Desktop", 41, "#0A84FF"},
    {"Safari", "com.apple.Safari", 52, "docs.orbit-gear.dev/design"},
}};

constexpr std::array<std::string_view, 4> photoExtensions = {"jpg", "jpeg", "png", "heic"};

// Classified as a plain-text copy from the sample's application; none when the classifier skips it.
std::optional<SampleItem> classified(const TextSample& sample, Date now, Date currentDate) {
    const PasteboardSnapshot snapshot{.types = {std::string(TypeIdentifiers::utf8PlainText)},
                                      .string = sample.text,
                                      .sourceBundleID = sample.sourceBundleID,
                                      .sourceAppName = sample.sourceAppName};
    Classification classification = Classifier::classify(snapshot, CapturePolicy{}, currentDate);
    Classification::Capture* capture = classification.asCapture();
    if (!capture) return std::nullopt;
    ClipItem item = std::move(capture->item);
    item.copiedAt = now - sample.minutesAgo * minute;
    return SampleItem{std::move(item)};
}

template <std::size_t count>
void appendClassified(std::vector<SampleItem>& items, const std::array<TextSample, count>& samples, Date now,
                      Date currentDate) {
    for (const TextSample& sample : samples)
        if (std::optional<SampleItem> item = classified(sample, now, currentDate)) items.push_back(std::move(*item));
}

std::optional<fs::path> photoFolder(const Defaults& defaults) {
    const std::optional<DefaultsValue> value = defaults.value(assetsKey);
    const std::string* path = value ? std::get_if<std::string>(&value->value) : nullptr;
    if (!path) return std::nullopt;
    return fs::path(*path) / "photos";
}

std::string lowercasedExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return extension;
}

// The folder's pictures by file name in code-point order; none when the folder cannot be listed.
std::vector<fs::path> photoFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (std::ranges::find(photoExtensions, lowercasedExtension(entry->path())) != photoExtensions.end())
            files.push_back(entry->path());
    if (error) return {};
    std::ranges::stable_sort(files, {}, [](const fs::path& file) { return file.filename().string(); });
    return files;
}

// The file's bytes; none for anything but a readable regular file (a pipe would never end).
std::optional<Bytes> readPhoto(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError) return std::nullopt;
    return Bytes(data.begin(), data.end());
}

SampleItem photo(const fs::path& file, Bytes data, int position, Date now) {
    const std::optional<std::string_view> type = TypeIdentifiers::forExtension(lowercasedExtension(file));
    MediaInfo media{.name = Utf8::repaired(file.filename().string()),
                    .art = MediaInfo::Art::photo,
                    .typeIdentifier = std::string(type.value_or(TypeIdentifiers::jpeg)),
                    .byteCount = static_cast<std::int64_t>(data.size()),
                    .thumbnailPNG = Thumbnails::png(data)};
    if (const std::optional<Thumbnails::PixelSize> size = Thumbnails::pixelSize(data)) {
        media.pixelWidth = size->width;
        media.pixelHeight = size->height;
    }
    ClipItem item{.content = ClipContent::media(std::move(media)),
                  .contentKey = "demo-photo-" + std::to_string(position),
                  .copiedAt = now - (15 + 4 * position) * minute,
                  .sourceAppName = "Photos",
                  .sourceBundleID = "com.apple.Photos"};
    return {std::move(item), std::move(data)};
}

// The first photos of the folder; without any there, the seed history's photos, rendered.
std::vector<SampleItem> photos(Date now, const Defaults& defaults, TemporaryFiles& temporaryFiles,
                               const SampleArt& art) {
    const std::optional<fs::path> folder = photoFolder(defaults);
    const std::vector<fs::path> files = folder ? photoFiles(*folder) : std::vector<fs::path>{};
    std::vector<SampleItem> rows;
    if (files.empty()) {
        for (const ClipItem& item : SeedData::items(now)) {
            const MediaInfo* media = item.content.asMedia();
            if (media && media->art == MediaInfo::Art::photo)
                rows.push_back(SeedData::withRealData(item, art, temporaryFiles));
        }
        return rows;
    }
    const int count = std::min(maximumPhotos, static_cast<int>(files.size()));
    for (int position = 0; position < count; ++position) {
        const fs::path& file = files[static_cast<std::size_t>(position)];
        if (std::optional<Bytes> data = readPhoto(file)) rows.push_back(photo(file, std::move(*data), position, now));
    }
    return rows;
}

}  // namespace

std::vector<SampleItem> items(Date now, const Clock& clock, const Defaults& defaults, TemporaryFiles& temporaryFiles,
                              const SampleArt& art) {
    const Date currentDate = clock.now();
    std::vector<SampleItem> items;
    appendClassified(items, leadingSamples, now, currentDate);
    for (SampleItem& row : photos(now, defaults, temporaryFiles, art)) items.push_back(std::move(row));
    appendClassified(items, trailingSamples, now, currentDate);
    return items;
}

}  // namespace vanto::DemoData
