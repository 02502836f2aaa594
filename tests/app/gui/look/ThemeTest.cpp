#include "app/base/popover/PopoverMetrics.h"
#include "app/base/words/KindNames.h"
#include "app/gui/look/DarkModeImageDimming.h"
#include "app/gui/look/Theme.h"
#include "app/gui/views/item/KindTile.h"
#include "tests/app/gui/views/ViewsTesting.h"

#include <gtest/gtest.h>
#include <QFontInfo>

using namespace vanto;
using namespace vanto::testing;

namespace {

class ThemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_F(ThemeTest, TintsOnlyTheSixKindWordsExactly) {
    const struct {
        const char* word;
        QRgb light;
        QRgb dark;
    } cases[] = {
        {"links", 0x007AFF, 0x0A84FF}, {"code", 0xAF52DE, 0xBF5AF2},    {"images", 0xFF9500, 0xFF9F0A},
        {"files", 0x30B0C7, 0x40C8E0}, {"colors", 0xFF2D55, 0xFF375F},  {"secrets", 0x34C759, 0x30D158},
        {"Links", 0x8E8E93, 0x8E8E93}, {"link", 0x8E8E93, 0x8E8E93},    {"", 0x8E8E93, 0x8E8E93},
        {"text", 0x8E8E93, 0x8E8E93},  {"expired", 0x8E8E93, 0x8E8E93},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Theme::tint(QString::fromUtf8(c.word), false), QColor::fromRgb(c.light)) << c.word;
        EXPECT_EQ(Theme::tint(QString::fromUtf8(c.word), true), QColor::fromRgb(c.dark)) << c.word;
    }
    // A theme tints by its own appearance.
    EXPECT_EQ(darkTheme().tint(u"links"), QColor::fromRgb(0x0A84FF));
}

TEST_F(ThemeTest, SizePresets) {
    const PopoverMetrics large = PopoverMetrics::of(PopoverSize::large);
    EXPECT_EQ(large, (PopoverMetrics{400, {136, 88}, 540, 820, 2, 5}));
    EXPECT_EQ(large.contentWidth(), 376);
    const PopoverMetrics standard = PopoverMetrics::of(PopoverSize::standard);
    EXPECT_EQ(standard, (PopoverMetrics{300, {104, 68}, 294.5, 620, 1, 3}));
    EXPECT_EQ(standard.contentWidth(), 276);
}

TEST_F(ThemeTest, TileOpacityByAppearanceAndContrast) {
    const struct {
        bool selected, dark, contrast;
        qreal opacity;
    } cases[] = {
        {false, false, false, 0.15}, {false, true, false, 0.24}, {false, false, true, 0.27},
        {false, true, true, 0.36},   {true, false, false, 0.2},  {true, true, true, 0.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KindTile::fillOpacity(c.selected, {.isDark = c.dark, .increasedContrast = c.contrast}),
                         c.opacity)
            << c.selected << c.dark << c.contrast;
}

TEST_F(ThemeTest, FontsAreTheSystemFontAtLogicalPixelSizes) {
    EXPECT_EQ(QFontInfo(Theme::rowFont()).family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(Theme::rowFont()).pixelSize(), 14);
    EXPECT_EQ(QFontInfo(Theme::captionFont()).pixelSize(), 11);
    EXPECT_EQ(QFontInfo(Theme::monoFont()).family(), "DejaVu Sans Mono");
    EXPECT_DOUBLE_EQ(Theme::monoFont().pointSizeF() * 96 / 72, 12.5);
}

TEST_F(ThemeTest, IncreasedContrastMakesDimmedColoursStronger) {
    const Theme standard = lightTheme();
    const Theme contrast = lightTheme({.increasedContrast = true});
    EXPECT_GT(contrast.separator().alphaF(), standard.separator().alphaF());
    EXPECT_GT(contrast.secondaryLabel().alphaF(), standard.secondaryLabel().alphaF());
    // Fills and separators are the text colour, so they turn light on a dark palette.
    EXPECT_EQ(darkTheme().fill().rgb(), QColor(Qt::white).rgb());
}

TEST_F(ThemeTest, DarkModeDimsPicturesBySixPercent) {
    EXPECT_DOUBLE_EQ(DarkModeImageDimming::brightnessChange(true), -0.06);
    EXPECT_DOUBLE_EQ(DarkModeImageDimming::brightnessChange(false), 0);

    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(200, 100, 10));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QImage dimmed = DarkModeImageDimming::applied(image, true);
    EXPECT_TRUE(near(dimmed.pixelColor(0, 0), QColor(185, 85, 0), 1));
    EXPECT_EQ(dimmed.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(DarkModeImageDimming::applied(image, false), image);
    EXPECT_TRUE(near(DarkModeImageDimming::applied(QColor(Qt::white), true), QColor(240, 240, 240), 1));
}

TEST_F(ThemeTest, SpokenKinds) {
    const auto media = [](MediaInfo::Art art, int files = 1) {
        MediaInfo info{.name = "a", .art = art};
        if (files > 1) info.moreFileURLs = std::vector<URL>(files - 1, URL::fileURL("/tmp/b"));
        return ClipItem{.content = ClipContent::media(info)};
    };
    const struct {
        ClipItem item;
        const char* spoken;
    } cases[] = {
        {media(MediaInfo::Art::document, 3), "Group of 3 files"},
        {media(MediaInfo::Art::photo, 2), "Group of 2 files"},
        {media(MediaInfo::Art::video), "Video"},
        {media(MediaInfo::Art::window), "Image"},
        {media(MediaInfo::Art::photo), "Image"},
        {media(MediaInfo::Art::animatedImage), "Animated image"},
        {media(MediaInfo::Art::document), "File"},
        {ClipItem{.content = ClipContent::link("https://example.com")}, "Link"},
        {ClipItem{.content = ClipContent::text({})}, "Text"},
        {ClipItem{.content = ClipContent::secret({})}, "Concealed"},
    };
    for (const auto& c : cases) EXPECT_EQ(KindNames::spokenKind(c.item), c.spoken);
}

}  // namespace
