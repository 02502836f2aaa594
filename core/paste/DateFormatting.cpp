/*
 * Writes a moment as text through ICU date formatters that are built on first use and then kept.
 * Both public functions describe the formatter they need by a key and a lambda that can build it,
 * `cached` finds or makes it for the calling thread, and `format` runs it. If no formatter can be
 * built, the result is the empty string.
 */
#include "core/paste/DateFormatting.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>

namespace vanto::DateFormatting {

namespace {

icu::DateFormat::EStyle icuStyle(Style style) {
    switch (style) {
        case Style::none:
            return icu::DateFormat::kNone;
        case Style::shortStyle:
            return icu::DateFormat::kShort;
        case Style::medium:
            return icu::DateFormat::kMedium;
        case Style::longStyle:
            return icu::DateFormat::kLong;
    }
    return icu::DateFormat::kNone;
}

// Formatters are costly to create and not safe to share between threads: one per thread and kind.
template <typename Make>
icu::DateFormat* cached(const std::string& key, const std::string& timeZone, Make make) {
    // Each lambda type instantiates this template anew, so `styled` and `iso8601` keep separate
    // maps and their keys cannot collide.
    thread_local std::map<std::string, std::unique_ptr<icu::DateFormat>> formatters;
    // A new key first gets an empty entry. If `make` fails the entry stays empty, and the next
    // call tries again.
    std::unique_ptr<icu::DateFormat>& formatter = formatters[key + "|" + timeZone];
    if (!formatter) {
        formatter = make();
        // The formatter takes ownership of the zone. ICU answers an unknown identifier with a zone
        // that behaves as GMT.
        if (formatter) formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    }
    return formatter.get();
}

std::string format(icu::DateFormat* formatter, double unixSeconds) {
    if (!formatter) return {};
    icu::UnicodeString text;
    // ICU counts milliseconds since 1970, not seconds.
    formatter->format(unixSeconds * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string styled(double unixSeconds, Style date, Style time, const std::string& locale, const std::string& timeZone) {
    // Each style is one digit, so the parts cannot run together: long date, short time and en_US
    // give "31en_US".
    const std::string key = std::to_string(static_cast<int>(date)) + std::to_string(static_cast<int>(time)) + locale;
    return format(cached(key, timeZone,
                         [&] {
                             return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
                                 icuStyle(date), icuStyle(time), icu::Locale(locale.c_str())));
                         }),
                  unixSeconds);
}

std::string iso8601(double unixSeconds, const std::string& timeZone, bool withTime) {
    const char* pattern = withTime ? "yyyy-MM-dd'T'HH:mm:ssXXX" : "yyyy-MM-dd";
    return format(cached(pattern, timeZone,
                         [&]() -> std::unique_ptr<icu::DateFormat> {
                             UErrorCode status = U_ZERO_ERROR;
                             // The POSIX locale keeps digits ASCII and the calendar Gregorian,
                             // whatever locale the user has.
                             auto formatter = std::make_unique<icu::SimpleDateFormat>(
                                 icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
                             if (U_FAILURE(status)) return nullptr;
                             return formatter;
                         }),
                  unixSeconds);
}

}  // namespace vanto::DateFormatting
