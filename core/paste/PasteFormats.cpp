/*
 * Finds the family an item belongs to and builds its renderings. Links and colours go straight to
 * their builders, text and code are tried as JSON, timestamp, path and date in turn, and a file is
 * offered forms of its path. The results pass through `finished`, which removes empty and repeated
 * texts and withdraws an offer with fewer than two left. `remembered` then tells whether a stored
 * identifier is among the formats on offer.
 */
#include "core/paste/PasteFormats.h"

#include "core/paste/DateFormatting.h"
#include "core/paste/JSONLayout.h"
#include "core/paste/PasteFormatFamilies.h"
#include "core/support/Localization.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vanto::PasteFormats {

namespace {

// Accepts an object or array nested at most 512 deep: deeper JSON would make the pretty layout grow with the
// square of its size (each of its lines indented by its depth).
class NestingLimitedCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    // A handler that returns true lets the parser go on; false stops it and makes sax_parse return
    // false. Scalars and keys do not affect the depth, so they pass.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Counts the containers open at this moment, not all of them: "[[],[]]" reaches 2. Level 512
    // passes and level 513 ends the parse.
    bool start_object(std::size_t) override { return ++m_depth <= maximumDepth; }
    bool key(string_t&) override { return true; }
    // The comma is needed: closing the outermost container brings the depth to 0, which as a
    // result would mean false and reject valid JSON.
    bool end_object() override { return --m_depth, true; }
    bool start_array(std::size_t) override { return ++m_depth <= maximumDepth; }
    bool end_array() override { return --m_depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    static constexpr int maximumDepth = 512;
    int m_depth = 0;
};

// Builds no document, only runs the check. The last argument demands that the whole text be
// consumed, so "{} {}" fails. A bare scalar such as "12" would pass here, which is why jsonFormats
// tests the brackets first.
bool isJSONContainer(std::string_view text) {
    NestingLimitedCheck check;
    return nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true);
}

// Of equal texts the earliest stays, so the builders' order decides which identifier survives:
// when a JSON text is already compact, "json" is kept and "compact" dropped.
std::optional<Offer> finished(FormatFamily family, const std::vector<PasteFormat>& renderings) {
    Offer offer{family, {}};
    for (const PasteFormat& format : renderings) {
        if (format.text.empty()) continue;
        const bool repeated = std::any_of(offer.formats.begin(), offer.formats.end(),
                                          [&](const PasteFormat& kept) { return kept.text == format.text; });
        if (!repeated) offer.formats.push_back(format);
    }
    if (offer.formats.size() < 2) return std::nullopt;
    return offer;
}

// The first family that recognises the text ends the search, even if `finished` then leaves no
// offer; later families are not tried.
std::optional<Offer> textFormats(std::string_view plain, const FormatContext& context) {
    const std::string_view trimmed = Text::trimmed(plain);
    // The builders rely on this: jsonFormats reads the first and last character without asking
    // whether there are any.
    if (trimmed.empty()) return std::nullopt;
    if (auto json = jsonFormats(trimmed)) return finished(FormatFamily::json, *json);
    if (auto timestamp = timestampFormats(trimmed, context)) return finished(FormatFamily::timestamp, *timestamp);
    if (auto path = pathFormats(trimmed, Localization::text("Path"), context))
        return finished(FormatFamily::path, *path);
    if (auto date = dateFormats(trimmed, context)) return finished(FormatFamily::date, *date);
    return std::nullopt;
}

std::optional<Offer> fileFormats(const MediaInfo& media, const FormatContext& context) {
    // Only a single, non-visual item with a file URL gets path formats; pictures and the like, and
    // groups, get none.
    if (media.isVisual() || media.isGroup() || !media.fileURL) return std::nullopt;
    std::optional<std::string> path = media.fileURL->filePath();
    if (!path) return std::nullopt;
    auto renderings = pathFormats(*path, Localization::text("File"), context);
    if (!renderings) return std::nullopt;
    return finished(FormatFamily::path, *renderings);
}

}  // namespace

std::optional<Offer> formats(const ClipItem& item, const FormatContext& context) {
    switch (item.kind()) {
        case ClipKind::text:
        case ClipKind::code:
            // The pointers here and below are used without a test, so kind() and the stored
            // content must agree.
            return textFormats(item.content.asRichText()->plain, context);
        case ClipKind::link:
            return finished(FormatFamily::link, linkFormats(*item.content.asLink()));
        case ClipKind::color:
            return finished(FormatFamily::color, colorFormats(*item.content.asColor()));
        case ClipKind::media:
            return fileFormats(*item.content.asMedia(), context);
        case ClipKind::secret:
            return std::nullopt;
    }
    return std::nullopt;
}

// An identifier can be valid for the family and still give none, for example "compact" when its
// text repeated the original and was dropped.
std::optional<std::string> remembered(const std::optional<std::string>& id, const std::vector<PasteFormat>& formats) {
    if (!id) return std::nullopt;
    const bool offered =
        std::any_of(formats.begin(), formats.end(), [&](const PasteFormat& format) { return format.id == *id; });
    return offered ? id : std::nullopt;
}

// These identifiers must match the colour row in FormatFamilies::order.
std::string_view id(ColorFormat format) {
    switch (format) {
        case ColorFormat::hex:
            return "hex";
        case ColorFormat::rgb:
            return "rgb";
        case ColorFormat::hsl:
            return "hsl";
    }
    return "hex";
}

// The colour in its own notation comes first, and the loop skips that notation so that no
// identifier appears twice. A colour whose own format is rgb starts with "rgb" and then gets the
// others.
std::vector<PasteFormat> colorFormats(const ColorValue& color) {
    const ColorFormat own = color.effectiveFormat(std::nullopt);
    std::vector<PasteFormat> renderings = {
        {std::string(id(own)), std::string(ColorFormats::label(own)), color.string(std::optional<ColorFormat>())}};
    // Hex digits copied without "#" are offered with it as well, under an identifier of their own
    // because "hex" is already taken.
    if (color.isBareHex()) renderings.push_back({"hex-hash", "#HEX", color.string(ColorFormat::hex)});
    for (ColorFormat format : ColorFormats::allCases)
        if (format != own)
            renderings.push_back(
                {std::string(id(format)), std::string(ColorFormats::label(format)), color.string(format)});
    return renderings;
}

std::optional<std::vector<PasteFormat>> jsonFormats(std::string_view trimmed) {
    // Expects a text that is not empty. This cheap test of both ends spares most texts the
    // counting and parsing below.
    const bool brackets =
        (trimmed.front() == '{' && trimmed.back() == '}') || (trimmed.front() == '[' && trimmed.back() == ']');
    if (!brackets) return std::nullopt;
    // Longer texts are offered no formats. Only JSON can come near that length (the other families keep to far
    // shorter ones of their own), so only a text in brackets has its characters counted: the count walks up to the
    // limit's characters one break at a time outside ASCII, at every opening of the panel.
    if (Graphemes::count(Graphemes::prefix(trimmed, maximumLength + 1)) > maximumLength) return std::nullopt;
    // Must come before the layouts, which are made only for text known to be valid and within the
    // depth limit.
    if (!isJSONContainer(trimmed)) return std::nullopt;
    std::optional<std::string> pretty = JSONLayout::reformat(trimmed, true);
    std::optional<std::string> compact = JSONLayout::reformat(trimmed, false);
    if (!pretty || !compact) return std::nullopt;
    return std::vector<PasteFormat>{{"json", "JSON", std::string(trimmed)},
                                    {"pretty", Localization::text("Pretty"), std::move(*pretty)},
                                    {"compact", Localization::text("Compact"), std::move(*compact)}};
}

std::optional<std::vector<PasteFormat>> timestampFormats(std::string_view trimmed, const FormatContext& context) {
    // Ten digits are read as seconds, thirteen as milliseconds: "1700000000" and "1700000000000"
    // both mean 1700000000 seconds.
    if (trimmed.size() != 10 && trimmed.size() != 13) return std::nullopt;
    if (!std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // With only digits left the conversion cannot fail, and a double holds thirteen of them
    // exactly. Leading zeros are accepted, but "0123456789" falls below the range and is refused.
    const double value = std::stod(std::string(trimmed));
    const double seconds = trimmed.size() == 13 ? value / 1000.0 : value;
    // 2001-01-01 to 2100-01-01, 00:00:00 UTC.
    if (seconds < 978307200.0 || seconds > 4102444800.0) return std::nullopt;
    using DateFormatting::Style;
    // "datetime" follows the locale and time zone of the context, while "iso" is in UTC, so the
    // two may show different hours or even days.
    return std::vector<PasteFormat>{
        {"unix", "Unix", std::string(trimmed)},
        {"datetime", Localization::text("Date & Time"),
         DateFormatting::styled(seconds, Style::medium, Style::shortStyle, context.locale, context.timeZone)},
        {"iso", "ISO", DateFormatting::iso8601(seconds, "UTC", true)}};
}

}  // namespace vanto::PasteFormats
