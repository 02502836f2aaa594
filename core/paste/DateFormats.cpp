/*
 * Turns a text that is wholly one date into a fixed list of paste renderings, from the text as
 * typed to Unix seconds. The recognizer supplies the moment and whether a time was named; the
 * formatter writes it in the context's locale and time zone. A text that is no date gives none,
 * not an empty list.
 */
#include "core/paste/DateFormatting.h"
#include "core/paste/DateRecognizer.h"
#include "core/paste/PasteFormatFamilies.h"
#include "core/support/Localization.h"

#include <cmath>

namespace vanto::PasteFormats {

std::optional<std::vector<PasteFormat>> dateFormats(std::string_view trimmed, const FormatContext& context) {
    const std::optional<DateRecognizer::RecognizedDate> date = DateRecognizer::recognize(trimmed, context);
    if (!date) return std::nullopt;
    using DateFormatting::Style;
    // Without a named time the moment is a midnight that the text never mentioned, so the
    // renderings leave the time out.
    const Style time = date->givesTime ? Style::shortStyle : Style::none;
    return std::vector<PasteFormat>{
        {"date", Localization::text("Date"), std::string(trimmed)},
        {"iso", "ISO", DateFormatting::iso8601(date->unixSeconds, context.timeZone, date->givesTime)},
        {"long", Localization::text("Long"),
         DateFormatting::styled(date->unixSeconds, Style::longStyle, time, context.locale, context.timeZone)},
        {"short", Localization::text("Short"),
         DateFormatting::styled(date->unixSeconds, Style::shortStyle, time, context.locale, context.timeZone)},
        {"unix", "Unix", std::to_string(static_cast<long long>(std::trunc(date->unixSeconds)))}};
}

}  // namespace vanto::PasteFormats
