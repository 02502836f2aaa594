/*
 * Checks how colours are read from text, converted and printed. Two parsers are covered: a general
 * one for the #, rgb and hsl notations, and a stricter one for bare hex that takes into account
 * whether the text came from a design app. Both give channels on a scale from 0 to 1 and remember
 * the source text, which later steers the default output and the search text. Most tests are
 * tables that run one call over many inputs.
 */
#include "core/model/ColorValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vanto {
namespace {

// Refused input becomes "none", so the table can list accepted and refused texts in one column.
std::string hexOf(std::string_view text) {
    std::optional<ColorValue> color = ColorValue::parse(text);
    return color ? color->string(ColorFormat::hex) : "none";
}

TEST(ColorValueTest, ParsesTheNotationsIntoChannels) {
    // Channels outside their range are clamped (300 becomes 255, -20 becomes 0), yet a negative
    // opacity refuses the whole text. Hues wrap round the circle: 720 is 0 and -120 is 240, blue.
    // Opacity is scaled to a byte and rounded: 0.5 gives 127.5, then 128, which is 80 in hex; 0.25
    // gives 63.75, then 64, which is 40. Hex takes three, six or eight digits, not four or five.
    const struct {
        const char* text;
        const char* hex;
        std::optional<ColorFormat> format;
    } cases[] = {
        {"#f80", "#FF8800", ColorFormat::hex},
        {"  #FF8800\n", "#FF8800", ColorFormat::hex},
        {"#ff000080", "#FF000080", ColorFormat::hex},
        {"#ff00", "none", std::nullopt},
        {"#ff000", "none", std::nullopt},
        {"#gg0000", "none", std::nullopt},
        {"ff8800", "none", std::nullopt},
        {"rgb(255, 0, 0)", "#FF0000", ColorFormat::rgb},
        {"RGB(255 0 0)", "#FF0000", ColorFormat::rgb},
        {"rgba(255,0,0,0.5)", "#FF000080", ColorFormat::rgb},
        {"rgb(100% 50% 0 / 50%)", "#FF800080", ColorFormat::rgb},
        {"rgb(100%, 128, 0%)", "#FF8000", ColorFormat::rgb},
        {"rgb( 255 , , 0 ,0 )", "#FF0000", ColorFormat::rgb},
        {"rgb(300 -20 .0)", "#FF0000", ColorFormat::rgb},
        {"rgb(10deg 0 0)", "#0A0000", ColorFormat::rgb},
        {"rgb(255 0 0 / -0.5)", "none", std::nullopt},
        {"rgb (255 0 0)", "none", std::nullopt},
        {"rgb(255 0)", "none", std::nullopt},
        {"rgb(255 0 0", "none", std::nullopt},
        {"rgb(1. 0 0)", "none", std::nullopt},
        {"rgb(255 0 0) x", "none", std::nullopt},
        {"hsl(0, 100%, 50%)", "#FF0000", ColorFormat::hsl},
        {"hsl(120deg 100 25)", "#008000", ColorFormat::hsl},
        {"HSLA(240, 100%, 50%, 0.25)", "#0000FF40", ColorFormat::hsl},
        {"hsl(360 100% 50%)", "#FF0000", ColorFormat::hsl},
        {"hsl(720 100% 50%)", "#FF0000", ColorFormat::hsl},
        {"hsl(-120 100% 50%)", "#0000FF", ColorFormat::hsl},
        {"hsl(0 0% 100%)", "#FFFFFF", ColorFormat::hsl},
        {"cmyk(0 0 0 0)", "none", std::nullopt},
        {"", "none", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexOf(c.text), c.hex) << c.text;
        // The format is compared for accepted texts alone; in refused rows that column is just a
        // filler.
        if (auto color = ColorValue::parse(c.text)) {
            EXPECT_EQ(color->copiedFormat, c.format) << c.text;
        }
    }
}

TEST(ColorValueTest, KeepsTheTrimmedOriginalText) {
    // Trimming touches the ends and keeps the capitals. With no format asked for, the source text
    // is printed as copied; a colour built from channels has none and falls back to hex.
    ColorValue color = *ColorValue::parse("  RGB(255 0 0)\t");
    EXPECT_EQ(color.original, "RGB(255 0 0)");
    EXPECT_EQ(color.string(std::nullopt), "RGB(255 0 0)");
    EXPECT_EQ(color.string(std::optional(ColorFormat::hsl)), "hsl(0 100% 50%)");
    EXPECT_EQ(ColorValue::fromRGB(1, 0, 0).string(std::nullopt), "#FF0000");
}

TEST(ColorValueTest, AcceptsBareHexOnlyWhenItLooksLikeAColour) {
    // Six bare digits pass unaided if they mix letters with figures in one letter case: "ff8800"
    // passes, while "Ff8800", "123456" and "facade" do not. Coming from a design app lifts the
    // doubt for the last two. The 0x prefix also passes, but # does not, since that belongs to
    // parse().
    const struct {
        const char* text;
        bool fromDesignApp;
        bool accepted;
    } cases[] = {
        {"ff8800", false, true},     {"FF8800", false, true},  {"Ff8800", false, false}, {"123456", false, false},
        {"123456", true, true},      {"facade", false, false}, {"facade", true, true},   {"0xff8800", false, true},
        {"0XFF880080", false, true}, {"ff880", false, false},  {"#ff8800", true, false}, {"ff88001", true, false},
        {"  ab12cd\n", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorValue::parseBareHex(c.text, c.fromDesignApp).has_value(), c.accepted) << c.text;

    ColorValue prefixed = *ColorValue::parseBareHex("0xff880080", false);
    EXPECT_EQ(prefixed.original, "0xff880080");
    // The eight digits are read with opacity last, so the final 80 is the alpha and stays last
    // when printed.
    EXPECT_EQ(prefixed.string(ColorFormat::hex), "#FF880080");
    EXPECT_TRUE(prefixed.isBareHex());
    EXPECT_FALSE(ColorValue::parse("#ff8800")->isBareHex());
    EXPECT_FALSE(ColorValue::fromRGB(1, 0, 0).isBareHex());
}

TEST(ColorValueTest, PrintsEachNotation) {
    // Opacity is left out just when it is exactly 1 after clamping. So 7 prints nothing, while
    // 0.999 prints FF or "/ 1" although it rounds to full. A channel that is not a number reads as
    // 0.
    const struct {
        ColorValue color;
        const char* hex;
        const char* rgb;
        const char* hsl;
    } cases[] = {
        {ColorValue::fromRGB(1, 0, 0), "#FF0000", "rgb(255 0 0)", "hsl(0 100% 50%)"},
        {ColorValue::fromRGB(1, 0, 0, 0.5), "#FF000080", "rgb(255 0 0 / 0.5)", "hsl(0 100% 50% / 0.5)"},
        {ColorValue::fromRGB(1, 0, 0, 0.999), "#FF0000FF", "rgb(255 0 0 / 1)", "hsl(0 100% 50% / 1)"},
        {ColorValue::fromRGB(0, 0, 0, 0), "#00000000", "rgb(0 0 0 / 0)", "hsl(0 0% 0% / 0)"},
        {ColorValue::fromRGB(0, 0, 0, 0.25), "#00000040", "rgb(0 0 0 / 0.25)", "hsl(0 0% 0% / 0.25)"},
        {ColorValue::fromRGB8(255, 136, 0), "#FF8800", "rgb(255 136 0)", "hsl(32 100% 50%)"},
        // 127.5 rounds away from zero.
        {ColorValue::fromRGB(0.5, 0.5, 0.5), "#808080", "rgb(128 128 128)", "hsl(0 0% 50%)"},
        {ColorValue::fromRGB(-1, 2, NAN, 7), "#00FF00", "rgb(0 255 0)", "hsl(120 100% 50%)"},
        // A hue of 359.6 rounds to 360 and wraps to 0.
        {ColorValue::fromHSL(359.6, 1, 0.5), "#FF0002", "rgb(255 0 2)", "hsl(0 100% 50%)"},
        // Hue halves round to even: 22.5 → 22, 37.5 → 38.
        {ColorValue::fromHSL(22.5, 1, 0.5), "#FF6000", "rgb(255 96 0)", "hsl(22 100% 50%)"},
        {ColorValue::fromHSL(37.5, 1, 0.5), "#FF9F00", "rgb(255 159 0)", "hsl(38 100% 50%)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.string(ColorFormat::hex), c.hex);
        EXPECT_EQ(c.color.string(ColorFormat::rgb), c.rgb);
        EXPECT_EQ(c.color.string(ColorFormat::hsl), c.hsl);
    }
}

TEST(ColorValueTest, PrintsClampedFiguresForOutOfRangeStoredChannels) {
    // Decoding from JSON keeps channels as stored; printing must still give valid notations.
    ColorValue stored;
    // Converting a double this large straight to an integer is undefined in C++, so clamping has
    // to come before the conversion. Here the channels act as 1, 0 and 0.5 with opacity 0.
    stored.red = 1e300;
    stored.green = -5;
    stored.blue = 0.5;
    stored.alpha = -1e300;
    EXPECT_EQ(stored.string(ColorFormat::hex), "#FF008000");
    EXPECT_EQ(stored.string(ColorFormat::rgb), "rgb(255 0 128 / 0)");
    EXPECT_EQ(stored.string(ColorFormat::hsl), "hsl(330 100% 50% / 0)");
}

TEST(ColorValueTest, ConvertsToHueSaturationLightness) {
    HSL hsl = ColorValue::fromRGB8(255, 136, 0).hsl();
    EXPECT_NEAR(hsl.hue, 32, 0.01);
    EXPECT_DOUBLE_EQ(hsl.saturation, 1);
    EXPECT_DOUBLE_EQ(hsl.lightness, 0.5);
    // With red highest, the hue starts as (0 - 0.5) * 60 = -30 and must be wrapped to 330.
    HSL magenta = ColorValue::fromRGB(1, 0, 0.5).hsl();
    EXPECT_NEAR(magenta.hue, 330, 1e-9);
    // Grey has no spread between its channels, so hue and saturation need a fixed 0; dividing by
    // the spread would give NaN.
    HSL grey = ColorValue::fromRGB(0.2, 0.2, 0.2).hsl();
    EXPECT_EQ(grey.hue, 0);
    EXPECT_EQ(grey.saturation, 0);
    EXPECT_DOUBLE_EQ(grey.lightness, 0.2);
}

TEST(ColorValueTest, SearchableTextListsEveryNotation) {
    EXPECT_EQ(ColorValue::parse("#f00")->searchableText(), "#f00 #FF0000 rgb(255 0 0) hsl(0 100% 50%) color");
    // Without source text the first part is empty, but its separating space remains.
    EXPECT_EQ(ColorValue::fromRGB(0, 0, 1).searchableText(), " #0000FF rgb(0 0 255) hsl(240 100% 50%) color");
}

TEST(ColorValueTest, FormatsCycleBothWays) {
    EXPECT_EQ(ColorFormats::advanced(ColorFormat::hex, 1), ColorFormat::rgb);
    EXPECT_EQ(ColorFormats::advanced(ColorFormat::hsl, 1), ColorFormat::hex);
    EXPECT_EQ(ColorFormats::advanced(ColorFormat::hex, -1), ColorFormat::hsl);
    // The order is hex, rgb, hsl. From rgb at 1, seven steps back reach -6, which wraps to 0, hex;
    // C++'s % keeps the sign, so a negative remainder needs correcting.
    EXPECT_EQ(ColorFormats::advanced(ColorFormat::rgb, -7), ColorFormat::hex);
    // Adding this step to the index before reducing it would overflow. The step leaves 1 when
    // divided by 3, so hsl moves on to hex.
    EXPECT_EQ(ColorFormats::advanced(ColorFormat::hsl, 9223372036854775807LL), ColorFormat::hex);
    EXPECT_EQ(ColorFormats::fromRawValue(3), std::nullopt);
    EXPECT_EQ(ColorFormats::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(ColorFormats::label(ColorFormat::hsl), "HSL");
    ColorValue copied = *ColorValue::parse("hsl(0 100% 50%)");
    // A format chosen by the caller wins, then the one the colour was copied in, then hex.
    EXPECT_EQ(copied.effectiveFormat(std::nullopt), ColorFormat::hsl);
    EXPECT_EQ(copied.effectiveFormat(ColorFormat::rgb), ColorFormat::rgb);
    EXPECT_EQ(ColorValue::fromRGB(0, 0, 0).effectiveFormat(std::nullopt), ColorFormat::hex);
}

TEST(ColorValueTest, EqualityCoversEveryFieldAndZeroSigns) {
    ColorValue a = ColorValue::fromRGB(0, 0.5, 1);
    ColorValue b = a;
    // Negative and positive zero compare equal though their bits differ, so the hash must not be
    // taken from the raw bits.
    b.red = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ColorValue>()(a), std::hash<ColorValue>()(b));
    b.original = "#0080FF";
    EXPECT_NE(a, b);
    a.original = "#0080FF";
    a.copiedFormat = ColorFormat::hex;
    EXPECT_NE(a, b);
}

TEST(ColorValueTest, DesignAppsMatchByCaseSensitivePrefix) {
    EXPECT_TRUE(DesignApps::contains(std::string("com.figma.Desktop")));
    EXPECT_TRUE(DesignApps::contains(std::string("com.apple.DigitalColorMeter")));
    // Linux applications by the identifiers their windows give.
    for (const char* id : {"org.gimp.GIMP", "gimp", "Gimp-2.10", "org.inkscape.Inkscape", "org.kde.krita",
                           "org.kde.kcolorchooser", "nl.hjdskes.gcolor3", "gpick"})
        EXPECT_TRUE(DesignApps::contains(std::string(id))) << id;
    // This shares "org.kde." with two accepted names, so the prefixes must reach further than the
    // vendor part. A missing identifier never matches.
    EXPECT_FALSE(DesignApps::contains(std::string("org.kde.kate")));
    EXPECT_FALSE(DesignApps::contains(std::string("com.Figma.Desktop")));
    EXPECT_FALSE(DesignApps::contains(std::string("org.gnome.Terminal")));
    EXPECT_FALSE(DesignApps::contains(std::nullopt));
}

}  // namespace
}  // namespace vanto
