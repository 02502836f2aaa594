// The demo history: text samples through the real classifier, photos from the folder the settings name, and the
// seed history's photos when there are none.
#include "app/base/files/TemporaryFiles.h"
#include "app/base/sample/DemoData.h"
#include "platform/fake/FakeDefaults.h"
#include "tests/app/base/sample/FilledArt.h"
#include "tests/app/base/sample/SampleTesting.h"
#include "tests/support/ManualTime.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vanto;
using namespace vanto::testing;

namespace {

// The QBuffer writes straight into the local byte array, so once save returns that array holds the
// complete encoded file, ready to be copied out.
Bytes encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return Bytes(data.begin(), data.end());
}

class DemoDataTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is built, so the application exists by the time
    // any test renders or decodes a picture.
    static void SetUpTestSuite() { ensureApplication(); }
    void TearDown() override { temporaryFiles.removeAll(); }

    // A "photos" folder under the assets folder the settings name.
    QString photos() {
        // Set again on each call, and mkpath accepts a folder that already exists, so write() can
        // call this once per file. A test that never calls it leaves the setting unset.
        defaults.set(DemoData::assetsKey, {assets.path().toStdString()});
        QDir(assets.path()).mkpath("photos");
        return assets.filePath("photos");
    }
    // The file closes when it goes out of scope, so its bytes are on disk before items() lists the
    // folder. A failed assertion here leaves only this helper; the calling test goes on.
    void write(const QString& name, const Bytes& bytes) {
        QFile file(QDir(photos()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    std::vector<SampleItem> items() { return DemoData::items(now, time, defaults, temporaryFiles, art); }

    // Keeps the rows in list order, which the tests compare by position.
    static std::vector<SampleItem> media(const std::vector<SampleItem>& items) {
        std::vector<SampleItem> media;
        for (const SampleItem& row : items)
            if (row.item.kind() == ClipKind::media) media.push_back(row);
        return media;
    }

    // The clock is a day ahead of the date the ages count from.
    ManualTime time{Date{812345678.0 + 86400}};
    // If an age were counted from the clock instead, the 2-minute link would come out at 120 -
    // 86400 = -86280 seconds and the comparison would fail.
    const Date now{812345678.0};
    FakeDefaults defaults;
    // Has to stay below the clock: members are initialised in declaration order, and this one is
    // built from it.
    TemporaryFiles temporaryFiles{time};
    QTemporaryDir assets;
    const FilledArt art{};
};

// The seed photos take the sixth and seventh places, between the 11-minute and 34-minute texts,
// although they are 52 minutes and 25 hours old. The position is fixed; the list is not sorted by
// age.
TEST_F(DemoDataTest, WithoutPhotosTheTextsSurroundTheSeedPhotos) {
    const struct {
        ClipKind kind;
        double age;
        const char* sourceAppName;
        // Of the text, or the seed photo's content key.
        std::variant<int, const char*> characters;
    } expected[] = {
        {ClipKind::link, 2 * minute, "Mail", 106},
        {ClipKind::text, 5 * minute, "Contacts", 10},
        // An e-mail address is not protected by default.
        {ClipKind::text, 6 * minute, "Contacts", 19},
        {ClipKind::text, 7 * minute, "Contacts", 37},
        {ClipKind::code, 11 * minute, "Safari", 89},
        {ClipKind::media, 52 * minute, "Photos", "seed-2"},
        {ClipKind::media, 25 * 60 * minute, "Photos", "seed-5"},
        {ClipKind::text, 34 * minute, "Slack", 79},
        {ClipKind::color, 41 * minute, "Figma", 7},
        {ClipKind::link, 52 * minute, "Safari", 26},
    };
    const auto check = [&](const std::vector<SampleItem>& rows) {
        // Stops the lambda on a wrong count, so the loop never indexes past the end of the
        // expected table.
        ASSERT_EQ(rows.size(), std::size(expected));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const ClipItem& item = rows[i].item;
            EXPECT_EQ(item.kind(), expected[i].kind);
            EXPECT_DOUBLE_EQ(age(item, now), expected[i].age);
            EXPECT_EQ(item.sourceAppName, expected[i].sourceAppName);
            EXPECT_TRUE(item.sourceBundleID.has_value());
            // get_if gives null when the row holds a number, so the type stored in the variant
            // decides whether a photo or a text is checked.
            if (const auto* key = std::get_if<const char*>(&expected[i].characters)) {
                EXPECT_EQ(item.contentKey, *key);
                ASSERT_TRUE(rows[i].data.has_value());
                EXPECT_EQ(decoded(*rows[i].data).size(), QSize(1040, 680));
                EXPECT_EQ(item.content.asMedia()->typeIdentifier, "public.png");
            } else {
                EXPECT_FALSE(rows[i].data.has_value());
                const std::string text = item.content.asLink()    ? *item.content.asLink()
                                         : item.content.asColor() ? item.content.asColor()->string(std::nullopt)
                                                                  : item.content.asRichText()->plain;
                // Counted in UTF-16 units through QString, not in UTF-8 bytes, so a letter such as
                // é counts once.
                EXPECT_EQ(QString::fromStdString(text).size(), std::get<int>(expected[i].characters));
            }
        }
    };
    check(items());
    // A folder that cannot be listed counts as having no photos.
    defaults.set(DemoData::assetsKey, {assets.filePath("missing").toStdString()});
    check(items());
    EXPECT_EQ(items()[8].item.content.asColor()->string(std::nullopt), "#0A84FF");
}

TEST_F(DemoDataTest, ThePhotosAreTheFirstThreePicturesByFileName) {
    // By name the files run D.heic, a.jpeg, b.PNG, c.txt, e.gif, since capitals sort before small
    // letters. The first three are the expected photos, whatever order they were written in.
    const Bytes png = encoded({8, 6}, "PNG");
    const Bytes jpeg = encoded({10, 4}, "JPEG");
    write("b.PNG", png);
    write("a.jpeg", jpeg);
    write("c.txt", png);
    // No decoder for it here: neither size nor thumbnail.
    const Bytes heic{'n', 'o', 't', ' ', 'h', 'e', 'i', 'c'};
    write("D.heic", heic);
    write("e.gif", png);

    const std::vector<SampleItem> all = items();
    // Eight texts and three photos; the two seed photos are gone, as the folder supplied its own.
    EXPECT_EQ(all.size(), 11u);
    const std::vector<SampleItem> rows = media(all);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* name;
        double age;
        const char* type;
        std::optional<QSize> size;
        // A reference to the byte arrays above, which outlive this table.
        const Bytes& data;
    } expected[] = {
        {"D.heic", 15 * minute, "public.heic", std::nullopt, heic},
        {"a.jpeg", 19 * minute, "public.jpeg", QSize(10, 4), jpeg},
        {"b.PNG", 23 * minute, "public.png", QSize(8, 6), png},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const ClipItem& item = rows[i].item;
        const MediaInfo& info = *item.content.asMedia();
        EXPECT_EQ(info.name, expected[i].name);
        // The number is the photo's place in name order, from 0, so a.jpeg gets demo-photo-1.
        EXPECT_EQ(item.contentKey, "demo-photo-" + std::to_string(i));
        EXPECT_DOUBLE_EQ(age(item, now), expected[i].age);
        EXPECT_EQ(info.art, MediaInfo::Art::photo);
        EXPECT_EQ(info.typeIdentifier, expected[i].type);
        // The file's own bytes come back, not a re-encoded picture, even for the one that cannot
        // be decoded.
        EXPECT_EQ(rows[i].data, expected[i].data);
        EXPECT_EQ(info.byteCount, static_cast<std::int64_t>(expected[i].data.size()));
        EXPECT_FALSE(info.fileURL.has_value());
        EXPECT_EQ(item.sourceAppName, "Photos");
        EXPECT_EQ(item.sourceBundleID, "com.apple.Photos");
        if (expected[i].size) {
            EXPECT_EQ(info.pixelWidth, expected[i].size->width());
            EXPECT_EQ(info.pixelHeight, expected[i].size->height());
            ASSERT_TRUE(info.thumbnailPNG.has_value());
            // A picture this small is not scaled up: the 10 by 4 JPEG keeps a 10 by 4 thumbnail.
            EXPECT_EQ(decoded(*info.thumbnailPNG).size(), *expected[i].size);
        } else {
            EXPECT_FALSE(info.pixelWidth.has_value());
            EXPECT_FALSE(info.thumbnailPNG.has_value());
        }
    }
    // Between the 11-minute and the 34-minute samples.
    EXPECT_EQ(all[4].item.kind(), ClipKind::code);
    EXPECT_EQ(all[8].item.sourceAppName, "Slack");
    EXPECT_NE(rows[0].item.id, rows[1].item.id);
}

TEST_F(DemoDataTest, OnlyThreeOfMorePicturesHiddenOnesIncluded) {
    // A full stop sorts before letters, so the hidden file comes first and c.png, written first,
    // is the fourth and left out.
    for (const char* name : {"c.png", ".hidden.png", "b.png", "a.png"}) write(name, encoded({4, 4}, "PNG"));
    std::vector<std::string> names;
    for (const SampleItem& row : media(items())) names.push_back(row.item.content.asMedia()->name);
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.png", "a.png", "b.png"}));
}

TEST_F(DemoDataTest, UnreadablePicturesGiveNoPhotosAndNoFallback) {
    // A folder with a picture's name: it exists but has no bytes to read.
    QDir(photos()).mkpath("a.jpg");
    // The link's target was never created, so opening b.png fails.
    ASSERT_TRUE(QFile::link(assets.filePath("gone.png"), QDir(photos()).filePath("b.png")));
    const std::vector<SampleItem> all = items();
    // Ten rows without photos of its own, less the two seed photos: entries that fail to load do
    // not bring the seed photos back.
    EXPECT_EQ(all.size(), 8u);
    EXPECT_TRUE(media(all).empty());
}

}  // namespace
