#include "app/base/sample/SeedData.h"

#include "app/base/capture/Thumbnails.h"
#include "app/base/files/TemporaryFiles.h"
#include "app/base/sample/SampleArt.h"
#include "core/classify/TypeIdentifiers.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <charconv>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

namespace vanto::SeedData {

namespace {

constexpr std::string_view keyPrefix = "seed-";
constexpr double minute = 60;
constexpr double hour = 60 * minute;
constexpr double day = 24 * hour;
// A US Letter page, in points.
constexpr qreal pageWidth = 612;
constexpr qreal pageHeight = 792;

struct Source {
    const char* name;
    const char* bundleID;
};

// The application each seed number was copied from. The names and identifiers are those of the sample story;
// applications not installed here get the usual fallback icon.
const std::map<int, Source>& sources() {
    static const std::map<int, Source> table = [] {
        const Source screenshot{"Screenshot", "com.apple.screencaptureui"};
        const Source photos{"Photos", "com.apple.Photos"};
        const Source finder{"Finder", "com.apple.finder"};
        const Source safari{"Safari", "com.apple.Safari"};
        const Source terminal{"Terminal", "com.apple.Terminal"};
        const Source figma{"Figma", "com.figma.Desktop"};
        return std::map<int, Source>{
            {1, screenshot},
            {3, screenshot},
            {2, photos},
            {5, photos},
            {4, finder},
            {6, finder},
            {23, finder},
            {7, safari},
            {12, safari},
            {13, safari},
            {16, safari},
            {10, {"Slack", "com.tinyspeck.slackmacgap"}},
            {11, terminal},
            {15, terminal},
            {19, terminal},
            {14, figma},
            {21, figma},
            {17, {"Code", "com.microsoft.VSCode"}},
            {18, {"Notes", "com.apple.Notes"}},
            {20, {"Messages", "com.apple.MobileSMS"}},
            {22, {"Mail", "com.apple.mail"}},
        };
    }();
    return table;
}

ClipItem seed(int n, ClipContent content, Date copiedAt) {
    return ClipItem{.id = identifier(n),
                    .content = std::move(content),
                    .contentKey = std::string(keyPrefix) + std::to_string(n),
                    .copiedAt = copiedAt};
}

ClipItem text(int n, std::string plain, Date copiedAt) {
    return seed(n, ClipContent::text({.plain = std::move(plain)}), copiedAt);
}

ClipItem media(int n, MediaInfo info, Date copiedAt, std::optional<std::string> liveText = std::nullopt) {
    ClipItem item = seed(n, ClipContent::media(std::move(info)), copiedAt);
    item.liveText = std::move(liveText);
    return item;
}

ClipItem color(int n, std::string_view hexText, Date copiedAt) {
    return seed(n, ClipContent::color(*ColorValue::parse(hexText)), copiedAt);
}

const char* const buildNote =
    "  The build failed because the module cache lives in a directory the sandbox can't\n"
    "  write to, so the compiler gives up before it reaches your code.\n"
    "\n"
    "  - Point the cache at $TMPDIR, which is always writable inside the sandbox and is\n"
    "    cleaned up for you.\n"
    "  - Or run the build outside the sandbox.";

// The items in list order, before their sources are filled in.
std::vector<ClipItem> sampleItems(Date now) {
    using Art = MediaInfo::Art;
    const auto ago = [now](double seconds) { return now - seconds; };
    const auto png = std::string(TypeIdentifiers::png);

    MediaInfo video{.name = "Product-demo.mov", .art = Art::video, .typeIdentifier = "com.apple.quicktime-movie"};
    video.durationSeconds = 42;
    ClipItem card = seed(12,
                         ClipContent::secret({.maskedLabel = "Visa •••• 4242",
                                              .value = "4242424242424242",
                                              .kinds = {SensitiveKind::card},
                                              .isMarkedPrivate = false}),
                         ago(31 * minute));
    card.expiresAt = now + 84;

    return {
        media(1, {.name = "Screenshot 2026-10-02 at 9.12.04 AM", .art = Art::window, .typeIdentifier = png},
              ago(14 * minute), "launch review checkout redesign hero copy"),
        text(10, "Let’s move the launch review to Thursday at 2 — I’ll bring the updated mockups and the QA checklist.",
             ago(20 * minute)),
        text(15, buildNote, ago(24 * minute)),
        seed(16, ClipContent::link("https://orbitgear.com/macos/?utm_source=newsletter&utm_campaign=fall"),
             ago(26 * minute)),
        text(17, R"({"name": "Vanto", "version": 1, "features": ["search", "smart paste"], "settings": {}})",
             ago(33 * minute)),
        text(18, "October 3, 2026", ago(34 * minute)),
        text(19, "1790000000", ago(35 * minute)),
        text(23, "~/Library/Application Support/Vanto", ago(36 * minute)),
        seed(11,
             ClipContent::code(
                 {.plain = "git commit -m \"Fix cart drawer focus trap\"\ngit push origin fix/cart-drawer"}),
             ago(30 * minute)),
        card,
        seed(13, ClipContent::link("docs.orbit-gear.dev/design"), ago(40 * minute)),
        color(14, "#FF9F0A", ago(45 * minute)),
        media(6, video, ago(50 * minute)),
        media(2, {.name = "IMG_2041.HEIC", .art = Art::photo, .typeIdentifier = png}, ago(52 * minute)),
        media(7,
              {.name = "celebrate.gif", .art = Art::animatedImage, .typeIdentifier = std::string(TypeIdentifiers::gif)},
              ago(55 * minute)),
        media(3, {.name = "Screenshot 2026-10-02 at 8.47.30 AM", .art = Art::window, .typeIdentifier = png},
              ago(61 * minute), "pull request cart drawer focus trap"),
        media(4, {.name = "Launch-plan.pdf", .art = Art::document, .typeIdentifier = std::string(TypeIdentifiers::pdf)},
              ago(day)),
        media(5, {.name = "IMG_2033.HEIC", .art = Art::photo, .typeIdentifier = png}, ago(25 * hour)),
        text(20, "410 Harbor Street, Suite 3\nPortland, OR 97204", ago(2 * day)),
        color(21, "#0A84FF", ago(49 * hour)),
        text(22, "Best,\nJM\nDesign & Development", ago(50 * hour)),
    };
}

// The seed number in a content key "seed-n".
std::optional<int> seedNumber(std::string_view contentKey) {
    if (!contentKey.starts_with(keyPrefix)) return std::nullopt;
    const std::string_view digits = contentKey.substr(keyPrefix.size());
    int n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

std::optional<Bytes> pngData(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::nullopt;
    return Bytes(data.begin(), data.end());
}

// One page of the size of a US Letter sheet with the picture filling it.
bool writePDF(const ClipItem& item, const SampleArt& art, const std::filesystem::path& file) {
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Vanto"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    art.draw(item, painter, QRectF(0, 0, pageWidth, pageHeight));
    return painter.end();
}

SampleItem withDocument(const ClipItem& item, const SampleArt& art, TemporaryFiles& temporaryFiles) {
    const MediaInfo& media = *item.content.asMedia();
    const std::filesystem::path name = std::filesystem::path(media.name).filename();
    const std::optional<std::filesystem::path> folder = temporaryFiles.preparedDirectory();
    if (!folder || name.empty() || name == "." || name == "..") return {item};
    const std::filesystem::path file = *folder / name;
    if (!writePDF(item, art, file)) return {item};

    ClipItem real = item;
    MediaInfo& info = *real.content.asMedia();
    info.fileURL = URL::fileURL(file.string());
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    info.byteCount = error ? 0 : static_cast<std::int64_t>(size);
    return {std::move(real)};
}

SampleItem withPicture(const ClipItem& item, const SampleArt& art) {
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    if (image.isNull()) return {item};
    {
        QPainter painter(&image);
        art.draw(item, painter, QRectF(0, 0, pictureWidth, pictureHeight));
    }
    std::optional<Bytes> png = pngData(image);
    if (!png) return {item};

    ClipItem real = item;
    MediaInfo& info = *real.content.asMedia();
    info.typeIdentifier = std::string(TypeIdentifiers::png);
    info.byteCount = static_cast<std::int64_t>(png->size());
    info.pixelWidth = image.width();
    info.pixelHeight = image.height();
    info.thumbnailPNG = Thumbnails::png(*png);
    return {std::move(real), std::move(png)};
}

}  // namespace

Uuid identifier(int n) {
    const QString text = QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
    return *Uuid::parse(text.toStdString());
}

std::vector<ClipItem> items(Date now) {
    std::vector<ClipItem> items = sampleItems(now);
    for (ClipItem& item : items) {
        const std::optional<int> n = seedNumber(item.contentKey);
        const auto source = n ? sources().find(*n) : sources().end();
        if (source == sources().end()) continue;
        item.sourceAppName = source->second.name;
        item.sourceBundleID = source->second.bundleID;
    }
    return items;
}

SampleItem withRealData(const ClipItem& item, const SampleArt& art, TemporaryFiles& temporaryFiles) {
    const MediaInfo* media = item.content.asMedia();
    if (!media) return {item};
    if (media->art == MediaInfo::Art::document) return withDocument(item, art, temporaryFiles);
    return withPicture(item, art);
}

}  // namespace vanto::SeedData
