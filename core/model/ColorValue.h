#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The three notations a colour is printed in. The raw values are stored in the item JSON.
enum class ColorFormat { hex = 0, rgb = 1, hsl = 2 };

namespace ColorFormats {

inline constexpr std::array<ColorFormat, 3> allCases = {ColorFormat::hex, ColorFormat::rgb, ColorFormat::hsl};

int rawValue(ColorFormat format);
// 0, 1 or 2; any other number gives none.
std::optional<ColorFormat> fromRawValue(long long raw);
// "HEX", "RGB", "HSL".
std::string_view label(ColorFormat format);
// The format `n` steps further in the cycle hex → rgb → hsl → hex; negative `n` steps back.
ColorFormat advanced(ColorFormat format, long long n);

}  // namespace ColorFormats

struct HSL {
    double hue = 0;  // degrees, 0 to below 360
    double saturation = 0;
    double lightness = 0;
};

// A copied colour: four sRGB channels (0 to 1), and the text it was copied as with that text's notation.
// The factories clamp the channels; decoding from JSON assigns the fields as stored.
struct ColorValue {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    // The copied text, trimmed; absent for a colour that did not come from text.
    std::optional<std::string> original{};
    // The notation of `original`; set by the parsers only.
    std::optional<ColorFormat> copiedFormat{};

    // Channels and alpha clamped into 0 to 1 (NaN becomes 0).
    static ColorValue fromRGB(double red, double green, double blue, double alpha = 1);
    // 0 to 255 per channel.
    static ColorValue fromRGB8(int red8, int green8, int blue8, double alpha = 1);
    static ColorValue fromHSL(double hue, double saturation, double lightness, double alpha = 1);

    // "#rgb", "#rrggbb", "#rrggbbaa", rgb()/rgba()/hsl()/hsla() in any letter case; none for anything else.
    static std::optional<ColorValue> parse(std::string_view text);
    // Six or eight hexadecimal digits without "#", optionally after "0x". Outside design applications the digits
    // must mix decimal digits with letters of one case.
    static std::optional<ColorValue> parseBareHex(std::string_view text, bool fromDesignApp);

    // "#FF0000" / "#FF000080", "rgb(255 0 0)" / "rgb(255 0 0 / 0.5)", "hsl(0 100% 50%)" / "hsl(0 100% 50% / 0.5)".
    std::string string(ColorFormat format) const;
    // With no format: `original` when present, else the hex string.
    std::string string(std::optional<ColorFormat> format) const;
    // The chosen format, else `copiedFormat`, else hex.
    ColorFormat effectiveFormat(std::optional<ColorFormat> chosen) const;
    // Copied as hex digits without "#".
    bool isBareHex() const;
    HSL hsl() const;
    // `original`, the hex, rgb and hsl strings and "color", for search.
    std::string searchableText() const;

    friend bool operator==(const ColorValue& a, const ColorValue& b);
};

// Applications whose bare hex numbers are colours.
namespace DesignApps {

extern const std::array<std::string_view, 18> bundlePrefixes;
// The identifier is present and begins with one of the prefixes (case-sensitive).
bool contains(const std::optional<std::string>& bundleID);

}  // namespace DesignApps
}  // namespace vanto

template <>
struct std::hash<vanto::ColorValue> {
    std::size_t operator()(const vanto::ColorValue& color) const noexcept;
};
