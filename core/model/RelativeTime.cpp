#include "core/model/RelativeTime.h"

#include "core/support/Localization.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace vanto::RelativeTime {

namespace {

UDate icuTime(Date date) {
    return date.unixSeconds() * 1000.0;
}

// A calendar and a month-and-day formatter for one locale and time zone. Building them costs far more than using
// them, so each thread keeps the last pair it built.
struct CalendarTools {
    std::string key;
    std::unique_ptr<icu::Calendar> calendar;
    std::unique_ptr<icu::SimpleDateFormat> monthAndDay;
};

CalendarTools* toolsFor(const std::string& timeZoneID, const std::string& localeID) {
    std::unique_ptr<icu::TimeZone> zone(timeZoneID.empty()
                                            ? icu::TimeZone::createDefault()
                                            : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneID)));
    icu::Locale locale = localeID.empty() ? icu::Locale::getDefault() : icu::Locale(localeID.c_str());
    icu::UnicodeString zoneName;
    zone->getID(zoneName);
    std::string key;
    zoneName.toUTF8String(key);
    key += '|';
    key += locale.getName();

    thread_local CalendarTools tools;
    if (tools.key == key && tools.calendar && tools.monthAndDay) return &tools;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(*zone, locale, status));
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return nullptr;
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"MMMd"), status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    format->setTimeZone(*zone);
    tools = {key, std::move(calendar), std::move(format)};
    return &tools;
}

// The local day number of a moment in the calendar's time zone; none for moments the calendar cannot place.
std::optional<int32_t> dayNumber(icu::Calendar& calendar, Date date) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(icuTime(date), status);
    int32_t day = calendar.get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status)) return std::nullopt;
    return day;
}

}  // namespace

std::string string(Date date, Date now, const std::string& timeZoneID, const std::string& localeID) {
    // No calendar can place an infinite or undefined moment.
    if (!std::isfinite(date.seconds) || !std::isfinite(now.seconds)) return {};
    double s = now - date;
    if (s < 60) return Localization::text("Just now");
    if (s < 3600) return Localization::format("%lld min ago", {}, {static_cast<long long>(s / 60)});

    if (s < 21600) return Localization::format("%lld hr ago", {}, {static_cast<long long>(s / 3600)});
    CalendarTools* tools = toolsFor(timeZoneID, localeID);
    if (!tools) return {};
    std::optional<int32_t> day = dayNumber(*tools->calendar, date);
    std::optional<int32_t> today = dayNumber(*tools->calendar, now);
    if (day && today) {
        // Same day: at most a day and an hour apart, so the hours fit.
        if (*day == *today) return Localization::format("%lld hr ago", {}, {static_cast<long long>(s / 3600)});
        if (*day == *today - 1 || day == dayNumber(*tools->calendar, now - 86400))
            return Localization::text("Yesterday");
    }

    icu::UnicodeString text;
    tools->monthAndDay->format(icuTime(date), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string countdown(double seconds) {
    double rounded = std::ceil(seconds);
    // Negative, NaN and absurdly long times read as the ends of the range.
    long long total = 0;
    if (rounded > 0) total = rounded < 1e15 ? static_cast<long long>(rounded) : 1000000000000000LL;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02lld", total % 60);
    return std::to_string(total / 60) + ":" + buffer;
}

}  // namespace vanto::RelativeTime
