#include "core/model/ColorValue.h"

#include "core/model/CanonicalText.h"
#include "core/model/Hashing.h"
#include "core/text/Text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace vanto {

namespace ColorFormats {

int rawValue(ColorFormat format) {
    return static_cast<int>(format);
}

std::optional<ColorFormat> fromRawValue(long long raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<ColorFormat>(raw);
}

std::string_view label(ColorFormat format) {
    switch (format) {
        case ColorFormat::hex:
            return "HEX";
        case ColorFormat::rgb:
            return "RGB";
        case ColorFormat::hsl:
            return "HSL";
    }
    return "HEX";
}

ColorFormat advanced(ColorFormat format, long long n) {
    long long raw = (rawValue(format) + n % 3) % 3;
    return static_cast<ColorFormat>(raw < 0 ? raw + 3 : raw);
}

}  // namespace ColorFormats

namespace {

// The notations' patterns, matched against the whole text (PCRE2 with UTF and Unicode classes).
constexpr std::string_view hexPattern = "#([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})";
// Each number is "[0-9]*\.?[0-9]+" written so that a run of digits is read one way only, and once: the other
// spelling tries every split of the run, which takes minutes on a long one. Nothing that may follow a number
// starts with a digit or a full stop, so a number never needs to give any back.
constexpr std::string_view functionPattern =
    R"((rgba?|hsla?)\(\s*(-?(?:[0-9]++(?:\.[0-9]++)?+|\.[0-9]++))(%|deg)?)"
    R"([\s,]+(-?(?:[0-9]++(?:\.[0-9]++)?+|\.[0-9]++))(%)?[\s,]+(-?(?:[0-9]++(?:\.[0-9]++)?+|\.[0-9]++))(%)?)"
    R"((?:\s*[,\/]\s*((?:[0-9]++(?:\.[0-9]++)?+|\.[0-9]++))(%)?)?\s*\))";
constexpr std::string_view bareHexPattern = "(?:0[xX])?([0-9a-fA-F]{6}|[0-9a-fA-F]{8})";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// A compiled pattern that only matches the whole subject. Compiled code is shared by all threads.
class WholeMatch {
public:
    explicit WholeMatch(std::string_view pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        m_code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_UTF | PCRE2_UCP | PCRE2_ANCHORED | PCRE2_ENDANCHORED, &error, &offset,
                                   nullptr));
    }

    // The groups of a whole match (group 0 first; an unset group is none), or an empty list for no match.
    std::vector<std::optional<std::string_view>> match(std::string_view subject) const {
        if (!m_code) return {};
        std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
            pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
        int count = pcre2_match(m_code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                                data.get(), nullptr);
        if (count <= 0) return {};
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        std::vector<std::optional<std::string_view>> groups(pcre2_get_ovector_count(data.get()));
        for (int i = 0; i < count; ++i) {
            if (ovector[2 * i] == PCRE2_UNSET) continue;
            groups[static_cast<std::size_t>(i)] = subject.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]);
        }
        return groups;
    }

private:
    std::unique_ptr<pcre2_code, CodeDeleter> m_code;
};

double clamp01(double value) {
    if (std::isnan(value) || value < 0) return 0;
    return value > 1 ? 1 : value;
}

// A number of the patterns (digits with an optional sign and fraction). Too many digits for a double read as
// infinity (or zero when the value is that small), as the platform's number reading does; `fallback` when unread.
double number(std::optional<std::string_view> text, double fallback) {
    if (!text) return fallback;
    double value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error == std::errc::result_out_of_range) {
        std::string_view whole = text->substr(0, text->find('.'));
        bool large = whole.find_first_of("123456789") != std::string_view::npos;
        bool negative = !text->empty() && (*text)[0] == '-';
        return large ? (negative ? -INFINITY : INFINITY) : 0.0;
    }
    if (error != std::errc() || end != text->data() + text->size()) return fallback;
    return value;
}

std::uint32_t hexNumber(std::string_view digits) {
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

// Six digits RRGGBB (opaque) or eight RRGGBBAA.
ColorValue fromHexDigits(std::string_view digits) {
    std::uint32_t v = hexNumber(digits);
    if (digits.size() == 8)
        return ColorValue::fromRGB(((v >> 24) & 255) / 255.0, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                                   (v & 255) / 255.0);
    return ColorValue::fromRGB(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1);
}

// round(channel × 255) with halves away from zero. Channels decoded from JSON are not clamped: printing clamps.
int byteValue(double channel) {
    return static_cast<int>(std::round(clamp01(channel) * 255));
}

std::string hexByte(int value) {
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", value);
    return buffer;
}

std::string alphaText(double alpha) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", alpha);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::size_t channelHash(double value) {
    return std::hash<double>()(value + 0.0);
}

}  // namespace

ColorValue ColorValue::fromRGB(double red, double green, double blue, double alpha) {
    return ColorValue{clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha), std::nullopt, std::nullopt};
}

ColorValue ColorValue::fromRGB8(int red8, int green8, int blue8, double alpha) {
    return fromRGB(red8 / 255.0, green8 / 255.0, blue8 / 255.0, alpha);
}

ColorValue ColorValue::fromHSL(double hue, double saturation, double lightness, double alpha) {
    double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    double c = saturation * (1 - std::fabs(2 * lightness - 1));
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    double m = lightness - c / 2;
    return fromRGB(r + m, g + m, b + m, alpha);
}

std::optional<ColorValue> ColorValue::parse(std::string_view text) {
    static const WholeMatch hex(hexPattern);
    static const WholeMatch function(functionPattern);

    std::string_view trimmed = Text::trimmed(text);
    std::optional<ColorValue> color;
    if (auto hexGroups = hex.match(trimmed); !hexGroups.empty()) {
        std::string digits(*hexGroups[1]);
        if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
        color = fromHexDigits(digits);
        color->copiedFormat = ColorFormat::hex;
    } else {
        // Lower-cased only for the match: function names are read in any letter case. No other character
        // lower-cases to the letters of "rgb" or "hsl", so a text that starts otherwise is no function.
        const std::string head = Text::asciiLowercased(trimmed.substr(0, 3));
        if (head != "rgb" && head != "hsl") return std::nullopt;
        std::string lower = Text::lowercased(trimmed);
        auto groups = function.match(lower);
        if (groups.empty()) return std::nullopt;
        double alpha = 1;
        if (groups[8]) alpha = number(groups[8], 1) / (groups[9] == "%" ? 100.0 : 1.0);
        double first = number(groups[2], 0);
        double second = number(groups[4], 0);
        double third = number(groups[6], 0);
        if (Text::startsWith(*groups[1], "rgb")) {
            color = fromRGB(first / (groups[3] == "%" ? 100.0 : 255.0), second / (groups[5] == "%" ? 100.0 : 255.0),
                            third / (groups[7] == "%" ? 100.0 : 255.0), alpha);
            color->copiedFormat = ColorFormat::rgb;
        } else {
            color = fromHSL(first, second / 100, third / 100, alpha);
            color->copiedFormat = ColorFormat::hsl;
        }
    }
    color->original = std::string(trimmed);
    return color;
}

std::optional<ColorValue> ColorValue::parseBareHex(std::string_view text, bool fromDesignApp) {
    static const WholeMatch bareHex(bareHexPattern);

    std::string_view trimmed = Text::trimmed(text);
    auto groups = bareHex.match(trimmed);
    if (groups.empty()) return std::nullopt;
    std::string_view digits = *groups[1];
    if (!fromDesignApp) {
        // Outside design tools it must look like a colour, not a number or a word.
        bool hasDigit = false, hasUpper = false, hasLower = false;
        for (char c : digits) {
            if (c >= '0' && c <= '9') hasDigit = true;
            if (c >= 'A' && c <= 'F') hasUpper = true;
            if (c >= 'a' && c <= 'f') hasLower = true;
        }
        if (!hasDigit || !(hasUpper || hasLower) || (hasUpper && hasLower)) return std::nullopt;
    }
    ColorValue color = fromHexDigits(digits);
    color.original = std::string(trimmed);
    color.copiedFormat = ColorFormat::hex;
    return color;
}

std::string ColorValue::string(ColorFormat format) const {
    switch (format) {
        case ColorFormat::hex: {
            std::string text = "#" + hexByte(byteValue(red)) + hexByte(byteValue(green)) + hexByte(byteValue(blue));
            if (alpha < 1) text += hexByte(byteValue(alpha));
            return text;
        }
        case ColorFormat::rgb: {
            std::string text = "rgb(" + std::to_string(byteValue(red)) + " " + std::to_string(byteValue(green)) + " " +
                               std::to_string(byteValue(blue));
            if (alpha < 1) text += " / " + alphaText(clamp01(alpha));
            return text + ")";
        }
        case ColorFormat::hsl: {
            // Channels decoded from JSON may lie outside 0 to 1: the figures are those of the clamped colour.
            HSL value = fromRGB(red, green, blue, alpha).hsl();
            long long hue = std::llround(std::nearbyint(value.hue)) % 360;
            std::string text = "hsl(" + std::to_string(hue) + " " +
                               std::to_string(std::llround(value.saturation * 100)) + "% " +
                               std::to_string(std::llround(value.lightness * 100)) + "%";
            if (alpha < 1) text += " / " + alphaText(clamp01(alpha));
            return text + ")";
        }
    }
    return {};
}

std::string ColorValue::string(std::optional<ColorFormat> format) const {
    if (format) return string(*format);
    if (original) return *original;
    return string(ColorFormat::hex);
}

ColorFormat ColorValue::effectiveFormat(std::optional<ColorFormat> chosen) const {
    if (chosen) return *chosen;
    return copiedFormat.value_or(ColorFormat::hex);
}

bool ColorValue::isBareHex() const {
    return copiedFormat == ColorFormat::hex && original && !Text::startsWith(*original, "#");
}

HSL ColorValue::hsl() const {
    double max = std::max({red, green, blue});
    double min = std::min({red, green, blue});
    double lightness = (max + min) / 2;
    double d = max - min;
    if (!(d > 0)) return {0, 0, lightness};
    double saturation = std::min(1.0, d / (1 - std::fabs(2 * lightness - 1)));
    double hue = 0;
    if (red == max)
        hue = 60 * std::fmod((green - blue) / d, 6.0);
    else if (green == max)
        hue = 60 * ((blue - red) / d + 2);
    else
        hue = 60 * ((red - green) / d + 4);
    if (hue < 0) hue += 360;
    return {hue, saturation, lightness};
}

std::string ColorValue::searchableText() const {
    return original.value_or("") + " " + string(ColorFormat::hex) + " " + string(ColorFormat::rgb) + " " +
           string(ColorFormat::hsl) + " color";
}

bool operator==(const ColorValue& a, const ColorValue& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
           CanonicalText::equal(a.original, b.original) && a.copiedFormat == b.copiedFormat;
}

namespace DesignApps {

const std::array<std::string_view, 18> bundlePrefixes = {
    "com.figma.", "com.bohemiancoding.", "com.adobe.", "com.pixelmatorteam.", "com.seriflabs.",
    "com.apple.DigitalColorMeter", "com.apple.ColorSyncUtility", "io.sipapp.", "com.IdeaPunch.ColorSlurp",
    "com.giantcomet.Pastel",
    // The Linux desktop's painting, drawing and colour-picking applications, by the identifiers their windows
    // give: GIMP 3 and its Flatpak, then GIMP 2.10 as Debian installs it (desktop entry "gimp", windows of class
    // "Gimp-2.10"), Inkscape, Krita, KColorChooser, Gcolor3 and Gpick.
    "org.gimp.GIMP", "gimp", "Gimp", "org.inkscape.Inkscape", "org.kde.krita", "org.kde.kcolorchooser",
    "nl.hjdskes.gcolor3", "gpick"};

bool contains(const std::optional<std::string>& bundleID) {
    if (!bundleID) return false;
    for (std::string_view prefix : bundlePrefixes)
        if (Text::startsWith(*bundleID, prefix)) return true;
    return false;
}

}  // namespace DesignApps
}  // namespace vanto

std::size_t std::hash<vanto::ColorValue>::operator()(const vanto::ColorValue& color) const noexcept {
    std::size_t seed = 0;
    vanto::hashCombine(seed, vanto::channelHash(color.red));
    vanto::hashCombine(seed, vanto::channelHash(color.green));
    vanto::hashCombine(seed, vanto::channelHash(color.blue));
    vanto::hashCombine(seed, vanto::channelHash(color.alpha));
    vanto::hashCombine(seed, vanto::CanonicalText::hash(color.original));
    vanto::hashCombine(seed, vanto::optionalHash(color.copiedFormat));
    return seed;
}
