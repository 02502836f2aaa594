// The seed history: its fixed items, and its media made real (pictures rendered offscreen, the document written
// as a PDF into the real temporary folder), drawn by a stand-in art. The PDF's page is kept under the build folder.
#include "app/base/files/TemporaryFiles.h"
#include "app/base/sample/SeedData.h"
#include "core/sensitive/CardNetwork.h"
#include "core/sensitive/SensitiveDataDetector.h"
#include "tests/app/base/sample/FilledArt.h"
#include "tests/app/base/sample/SampleTesting.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

using namespace vanto;
using namespace vanto::testing;

namespace {

class SeedDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void TearDown() override { temporaryFiles.removeAll(); }

    // Returns a copy. An unknown number marks the test as failed but does not stop it: the caller
    // goes on with an empty item, so later checks may fail as well.
    ClipItem seed(int n) const {
        for (const ClipItem& item : items)
            if (item.id == SeedData::identifier(n)) return item;
        ADD_FAILURE() << "no seed " << n;
        return {};
    }

    ManualTime time;
    // In the test's own runtime folder.
    TemporaryFiles temporaryFiles{time};
    const Date now{812345678.0};
    // Built from the date above, so it must stay below it: members are initialised in declaration
    // order.
    const std::vector<ClipItem> items = SeedData::items(now);
    // Its record of drawings is mutable, so it grows even through this const object. Each test has
    // its own fixture and starts with an empty record.
    const FilledArt art{};
};

// The number n ties a row together: it gives both the content key, as in seed-12, and the
// identifier. Numbers follow neither the list order nor the ages, so a new seed needs its row at
// the right place here.
TEST_F(SeedDataTest, TheItemsInListOrderWithTheirIdentifiersKeysSourcesAndAges) {
    const struct {
        int n;
        ClipKind kind;
        double age;
        const char* sourceAppName;
    } expected[] = {
        {1, ClipKind::media, 14 * minute, "Screenshot"},
        {10, ClipKind::text, 20 * minute, "Slack"},
        {15, ClipKind::text, 24 * minute, "Terminal"},
        {16, ClipKind::link, 26 * minute, "Safari"},
        {17, ClipKind::text, 33 * minute, "Code"},
        {18, ClipKind::text, 34 * minute, "Notes"},
        {19, ClipKind::text, 35 * minute, "Terminal"},
        {23, ClipKind::text, 36 * minute, "Finder"},
        // Younger than the item before them: the list is not in age order.
        {11, ClipKind::code, 30 * minute, "Terminal"},
        {12, ClipKind::secret, 31 * minute, "Safari"},
        {13, ClipKind::link, 40 * minute, "Safari"},
        {14, ClipKind::color, 45 * minute, "Figma"},
        {6, ClipKind::media, 50 * minute, "Finder"},
        {2, ClipKind::media, 52 * minute, "Photos"},
        {7, ClipKind::media, 55 * minute, "Safari"},
        {3, ClipKind::media, 61 * minute, "Screenshot"},
        {4, ClipKind::media, day, "Finder"},
        {5, ClipKind::media, 25 * hour, "Photos"},
        {20, ClipKind::text, 2 * day, "Messages"},
        {21, ClipKind::color, 49 * hour, "Figma"},
        {22, ClipKind::text, 50 * hour, "Mail"},
    };
    // Must stop the test on a mismatch, as the loop indexes the expected table by the item's
    // position.
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ClipItem& item = items[i];
        const auto& want = expected[i];
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(item.contentKey, "seed-" + std::to_string(want.n));
        EXPECT_EQ(item.id, SeedData::identifier(want.n));
        EXPECT_EQ(item.kind(), want.kind);
        EXPECT_DOUBLE_EQ(age(item, now), want.age);
        EXPECT_EQ(item.sourceAppName, want.sourceAppName);
        EXPECT_TRUE(item.sourceBundleID.has_value());
        EXPECT_FALSE(item.isPinned);
        // The card, seed 12, is the one secret in the table, so it is also the one item that may
        // carry an expiry.
        EXPECT_EQ(item.expiresAt.has_value(), want.kind == ClipKind::secret);
    }
    EXPECT_EQ(SeedData::identifier(7).text(), "00000000-0000-0000-0000-000000000007");
    EXPECT_EQ(seed(22).sourceBundleID, "com.apple.mail");
    EXPECT_EQ(seed(1).sourceBundleID, "com.apple.screencaptureui");
}

TEST_F(SeedDataTest, TheSampleTextsHaveTheirForms) {
    const struct {
        int n;
        std::size_t characters;
        int lines;
    } texts[] = {{16, 68, 1}, {17, 86, 1}, {13, 26, 1}, {20, 45, 2}, {22, 29, 3}, {11, 74, 2}, {15, 298, 6}};
    for (const auto& [n, characters, lines] : texts) {
        const ClipItem item = seed(n);
        // Links hold a bare string and the other seeds in this table hold rich text, so the link
        // is tried first.
        const std::string text = item.content.asLink() ? *item.content.asLink() : item.content.asRichText()->plain;
        EXPECT_EQ(QString::fromStdString(text).size(), characters) << n;
        // Newlines separate lines here, so seed 22 with two of them has three lines. A newline at
        // the end of a text would count as one line more.
        EXPECT_EQ(std::ranges::count(text, '\n') + 1, lines) << n;
        // Null for the links, which have no rich text to check.
        if (const RichText* rich = item.content.asRichText()) {
            EXPECT_FALSE(rich->hasRichRepresentation()) << n;
        }
    }
    EXPECT_TRUE(seed(16).content.asLink()->starts_with("https://"));
    EXPECT_NE(seed(16).content.asLink()->find("/macos/?utm_source=newsletter&utm_campaign=fall"), std::string::npos);
    // This one is classed as a link although it has no scheme, unlike seed 16.
    EXPECT_EQ(seed(13).content.asLink()->find("://"), std::string::npos);
    EXPECT_EQ(seed(14).content.asColor()->string(std::nullopt), "#FF9F0A");
    EXPECT_EQ(seed(21).content.asColor()->string(ColorFormat::hex), "#0A84FF");
    // The note's blank third line, and no newline at its end.
    const std::string note = seed(15).content.asRichText()->plain;
    EXPECT_NE(note.find("your code.\n\n  - Point"), std::string::npos);
    EXPECT_NE(note.back(), '\n');
}

TEST_F(SeedDataTest, TheCardItemHoldsARealTestNumberAndExpiresSoon) {
    const ClipItem card = seed(12);
    // Refers into the named copy above. Taking it straight from seed(12) would leave it dangling
    // once the temporary is gone.
    const Secret& secret = *card.content.asSecret();
    EXPECT_EQ(secret.value.size(), 16u);
    EXPECT_EQ(SensitiveDataDetector::cardBrand(secret.value), "Visa");
    EXPECT_TRUE(SensitiveDataDetector::passesLuhn(secret.value));
    EXPECT_FALSE(SensitiveDataDetector::matches(secret.value, {SensitiveKind::card}).empty());
    // With sixteen digits, substr(12) is the last four, the only ones the label shows.
    EXPECT_EQ(secret.maskedLabel, "Visa •••• " + secret.value.substr(12));
    EXPECT_EQ(secret.kinds, std::vector{SensitiveKind::card});
    EXPECT_FALSE(secret.isMarkedPrivate);
    // Counted from now, not from when it was copied: 84 seconds after a copy made 31 minutes ago
    // would already be past.
    EXPECT_EQ(card.expiresAt, now + 84);
}

// The pictures keep their own names and art kinds, even IMG_2041.HEIC and Product-demo.mov, while
// the data and its type are PNG. Names therefore do not tell the format of the bytes.
TEST_F(SeedDataTest, PicturesAreRenderedAsPNGsByTheArt) {
    const struct {
        int n;
        MediaInfo::Art art;
        const char* name;
    } pictures[] = {
        {1, MediaInfo::Art::window, "Screenshot 2026-10-02 at 9.12.04 AM"},
        {2, MediaInfo::Art::photo, "IMG_2041.HEIC"},
        {3, MediaInfo::Art::window, "Screenshot 2026-10-02 at 8.47.30 AM"},
        {5, MediaInfo::Art::photo, "IMG_2033.HEIC"},
        {6, MediaInfo::Art::video, "Product-demo.mov"},
        {7, MediaInfo::Art::animatedImage, "celebrate.gif"},
    };
    for (const auto& [n, kind, name] : pictures) {
        SCOPED_TRACE(name);
        const ClipItem item = seed(n);
        const SampleItem real = SeedData::withRealData(item, art, temporaryFiles);
        ASSERT_TRUE(real.data.has_value());
        const QImage image = decoded(*real.data);
        // Checks the newest drawing, so it has to come before anything else is rendered with the
        // same art.
        EXPECT_EQ(image.size(), QSize(1040, 680));
        // The art's picture of this item fills it.
        EXPECT_EQ(art.drawn.back(), (std::pair{item.id, QRectF(0, 0, 1040, 680)}));
        // PNG is lossless, so the fill colour can be compared exactly.
        EXPECT_EQ(image.pixelColor(1, 1), QColor::fromRgb(FilledArt::colour));

        const MediaInfo& media = *real.item.content.asMedia();
        EXPECT_EQ(media.name, name);
        EXPECT_EQ(media.art, kind);
        EXPECT_EQ(media.typeIdentifier, "public.png");
        EXPECT_EQ(media.byteCount, static_cast<std::int64_t>(real.data->size()));
        EXPECT_EQ(media.pixelWidth, 1040);
        EXPECT_EQ(media.pixelHeight, 680);
        ASSERT_TRUE(media.thumbnailPNG.has_value());
        // Scaled to a width of 320 with the proportions kept: 680 * 320 / 1040 = 209.2, which
        // gives 209.
        EXPECT_EQ(decoded(*media.thumbnailPNG).size(), QSize(320, 209));
        // The picture travels as bytes in the sample's data; the document seed does the opposite,
        // with a file and no data.
        EXPECT_FALSE(media.fileURL.has_value());
        // Everything else as it was.
        EXPECT_EQ(real.item.liveText, item.liveText);
        EXPECT_EQ(real.item.id, item.id);
        EXPECT_EQ(real.item.contentKey, item.contentKey);
        EXPECT_EQ(real.item.copiedAt, item.copiedAt);
        EXPECT_EQ(real.item.sourceAppName, item.sourceAppName);
    }
    const ClipItem video = SeedData::withRealData(seed(6), art, temporaryFiles).item;
    // The length of the video stays on the item although its data is now a still picture.
    EXPECT_EQ(video.content.asMedia()->durationSeconds, 42.0);
    EXPECT_EQ(SeedData::withRealData(seed(1), art, temporaryFiles).item.liveText,
              "launch review checkout redesign hero copy");
}

TEST_F(SeedDataTest, TheDocumentBecomesAOnePagePDFInTheTemporaryFolder) {
    const SampleItem real = SeedData::withRealData(seed(4), art, temporaryFiles);
    EXPECT_FALSE(real.data.has_value());
    const std::filesystem::path file = temporaryFiles.directory() / "Launch-plan.pdf";
    const MediaInfo& media = *real.item.content.asMedia();
    EXPECT_EQ(media.fileURL, URL::fileURL(file.string()));
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_GT(media.byteCount, 0);
    // The size must be that of the finished file, so it can be taken only after the PDF has been
    // written and closed.
    EXPECT_EQ(media.byteCount, static_cast<std::int64_t>(std::filesystem::file_size(file)));
    EXPECT_EQ(media.name, "Launch-plan.pdf");
    EXPECT_EQ(media.typeIdentifier, "com.adobe.pdf");
    EXPECT_FALSE(media.thumbnailPNG.has_value());

    // The page, as a PDF reader draws it at 72 dots per inch: one point, one pixel.
    const QString page = savedPath("seed-4-page");
    QProcess pdftoppm;
    // With -singlefile, pdftoppm adds .png to the output name but no page number. The last four
    // characters are therefore cut from the path, and the result lands exactly where the image is
    // loaded from.
    pdftoppm.start("pdftoppm", {"-png", "-r", "72", "-singlefile", "-f", "1", "-l", "1",
                                QString::fromStdString(file.string()), page.chopped(4)});
    // Also false when pdftoppm cannot be started, so the test needs that program on the path. The
    // limit is 30 seconds.
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    // Checked before loading, because the build folder may still hold the page of an earlier run.
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage image(page);
    // US Letter, 8.5 by 11 inches, at 72 dots per inch: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_EQ(image.size(), QSize(612, 792));
    // The art's page fills it.
    EXPECT_EQ(art.drawn.back(), (std::pair{seed(4).id, QRectF(0, 0, 612, 792)}));
    EXPECT_EQ(image.pixelColor(5, 5), QColor::fromRgb(FilledArt::colour))
        << image.pixelColor(5, 5).name().toStdString();
}

TEST_F(SeedDataTest, ADocumentWithoutAUsableFolderStaysAsItWas) {
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The parent of this folder is a regular file, so the folder cannot be created, whatever
    // rights the test runs with.
    TemporaryFiles unusable(time, std::filesystem::path(blocker.fileName().toStdString()) / "vanto");
    const SampleItem result = SeedData::withRealData(seed(4), art, unusable);
    // The whole item is compared, so no half-made change, such as a file address or a new size,
    // may remain after the failure.
    EXPECT_EQ(result.item, seed(4));
    EXPECT_FALSE(result.data.has_value());
}

TEST_F(SeedDataTest, ItemsOtherThanMediaComeBackUnchanged) {
    int checked = 0;
    for (const ClipItem& item : items) {
        if (item.kind() == ClipKind::media) continue;
        const SampleItem result = SeedData::withRealData(item, art, temporaryFiles);
        EXPECT_EQ(result.item, item) << item.contentKey;
        EXPECT_FALSE(result.data.has_value()) << item.contentKey;
        ++checked;
    }
    // The 21 seeds less seven media items. The count keeps the test from passing with an empty
    // loop, and has to change when a seed is added.
    EXPECT_EQ(checked, 14);
    // Passing through items that are not media must not even create the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(temporaryFiles.directory()));
}

}  // namespace
