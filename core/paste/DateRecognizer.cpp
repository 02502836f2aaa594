/*
 * Decides whether a text is wholly one date by running it through a list of strict ICU patterns
 * until one consumes it all and lands in the accepted range. Cheap tests on digits, length and
 * line breaks come first. English parsers are tried before those of the context's language, and
 * both take their day and month order from the context. Parsers and the day order are cached per
 * thread, so warming them with `prepare` helps only the thread that calls it.
 */
#include "core/paste/DateRecognizer.h"

#include "core/text/Graphemes.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace vanto::DateRecognizer {

namespace {

constexpr std::size_t maximumLength = 80;
// 1900-01-01 and 2200-01-01, 00:00:00 UTC.
constexpr double earliest = -2208988800.0;
constexpr double latest = 7258118400.0;

using Parsers = std::vector<std::unique_ptr<icu::SimpleDateFormat>>;

// Whether the locale writes the day before the month in its short numeric date.
bool readDayComesFirst(const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(shortDate.get());
    // The pattern can be read only from a SimpleDateFormat; for another kind of format the month
    // is taken to come first.
    if (!simple) return false;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    const int32_t day = pattern.indexOf(u'd');
    const int32_t month = pattern.indexOf(u'M');
    // "dd.MM.yy" has the day at 0 and the month at 3, so the day comes first; "M/d/yy" has them at
    // 2 and 0. A letter that is absent has index -1 and also gives false.
    return day >= 0 && month >= 0 && day < month;
}

// Building a date format to read its pattern is costly: once per thread and locale.
bool dayComesFirst(const icu::Locale& locale) {
    thread_local std::map<std::string, bool> cache;
    const auto found = cache.find(locale.getName());
    if (found != cache.end()) return found->second;
    return cache.emplace(locale.getName(), readDayComesFirst(locale)).first->second;
}

Parsers makeParsers(const icu::Locale& locale, const std::string& timeZone, bool dayFirst) {
    Parsers parsers;
    // Takes a copy of each pattern, because the swap below must not touch the shared list.
    for (std::string pattern : patterns()) {
        // Only the slash patterns depend on the locale: "M/d/yyyy h:mm a" becomes "d/M/yyyy h:mm
        // a", while the dotted ones have the day first already.
        if (dayFirst)
            if (std::size_t slash = pattern.find("M/d"); slash != std::string::npos) pattern.replace(slash, 3, "d/M");
        UErrorCode status = U_ZERO_ERROR;
        auto parser = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), locale, status);
        // A pattern that ICU refuses is left out; the others still work.
        if (U_FAILURE(status)) continue;
        // A lenient parser would roll 2/30/2024 over into March instead of refusing it.
        parser->setLenient(false);
        parser->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
        parsers.push_back(std::move(parser));
    }
    return parsers;
}

// Parsers are costly to create and not safe to share between threads: one set per thread, locale and zone.
const Parsers& parsersFor(const std::string& locale, const std::string& timeZone, bool dayFirst) {
    thread_local std::map<std::string, Parsers> cache;
    // The day order belongs in the key because the en_US parsers serve contexts of both orders.
    const std::string key = locale + "|" + timeZone + (dayFirst ? "|d" : "|m");
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, makeParsers(icu::Locale(locale.c_str()), timeZone, dayFirst)).first;
    // Map entries stay in place when others are added, so the reference holds on this thread after
    // later calls.
    return found->second;
}

// The first reading of the whole text in range ("1/5/24" is year 24 to "M/d/yyyy", 2024 to "M/d/yy").
std::optional<double> parseWhole(const Parsers& parsers, const icu::UnicodeString& text) {
    for (const auto& parser : parsers) {
        icu::ParsePosition position(0);
        const double seconds = parser->parse(text, position) / 1000.0;
        // A parser may stop early without an error: "yyyy-MM-dd" reads 10 of the 16 units of
        // "2024-01-05 16:15". Comparing the end position with the length passes such a text on to
        // "yyyy-MM-dd HH:mm".
        if (position.getErrorIndex() < 0 && position.getIndex() == text.length() && seconds >= earliest &&
            seconds <= latest)
            return seconds;
    }
    return std::nullopt;
}

bool isLetterAt(std::string_view text, std::size_t offset, bool before) {
    // The start and the end of the text count as no letter, so a marker there can still be a whole
    // word.
    if (before ? offset == 0 : offset >= text.size()) return false;
    const char32_t c = before ? Utf8::previous(text, offset) : Utf8::next(text, offset);
    return u_isUAlphabetic(static_cast<UChar32>(c));
}

}  // namespace

// The order matters, since `parseWhole` returns the first reading that fits. The list is built
// once and shared by all threads, with slash dates kept month first.
const std::vector<const char*>& patterns() {
    static const std::vector<const char*> list = {
        // Dates
        "yyyy-MM-dd",
        "MMMM d, yyyy",
        "MMM d, yyyy",
        "EEEE, MMMM d, yyyy",
        "EEE, MMM d, yyyy",
        "d MMMM yyyy",
        "d MMM yyyy",
        "EEEE, d MMMM yyyy",
        "d. MMMM yyyy",
        "EEEE, d. MMMM yyyy",
        "M/d/yyyy",
        "M/d/yy",
        "d.M.yyyy",
        // Dates with times
        "yyyy-MM-dd HH:mm",
        "yyyy-MM-dd HH:mm:ss",
        "yyyy-MM-dd'T'HH:mm:ss",
        "yyyy-MM-dd'T'HH:mm:ssXXX",
        "yyyy-MM-dd'T'HH:mm:ss.SSSXXX",
        "MMMM d, yyyy h:mm a",
        "MMMM d, yyyy 'at' h:mm a",
        "MMMM d, yyyy h a",
        "MMM d, yyyy h:mm a",
        "MMM d, yyyy, h:mm a",
        "M/d/yyyy h:mm a",
        "M/d/yyyy HH:mm",
        "d MMMM yyyy HH:mm",
        "d.M.yyyy HH:mm",
        "EEE, d MMM yyyy HH:mm:ss Z",
    };
    return list;
}

// Has to request the same locale, zone and day order as `recognize`; with other keys the first
// recognition would build its parsers again.
void prepare(const FormatContext& context) {
    const icu::Locale contextLocale(context.locale.c_str());
    const bool dayFirst = dayComesFirst(contextLocale);
    parsersFor("en_US", context.timeZone, dayFirst);
    if (std::string_view(contextLocale.getLanguage()) != "en") parsersFor(context.locale, context.timeZone, dayFirst);
}

std::optional<RecognizedDate> recognize(std::string_view text, const FormatContext& context) {
    // Every pattern holds a year in digits.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Counts at most 81 characters, enough to tell that a text is too long without counting the
    // rest of it.
    if (Graphemes::count(Graphemes::prefix(text, maximumLength + 1)) > maximumLength) return std::nullopt;
    if (Text::splitAtNewlines(text).size() > 1) return std::nullopt;

    const icu::Locale contextLocale(context.locale.c_str());
    const bool dayFirst = dayComesFirst(contextLocale);
    const icu::UnicodeString unicodeText =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // With en_GB the day order comes from the context, so "01/05/2024" is 1 May even to the en_US
    // parsers; with en_US it is January 5.
    std::optional<double> seconds = parseWhole(parsersFor("en_US", context.timeZone, dayFirst), unicodeText);
    // An English context has nothing to add here, as its month and day names were tried above.
    if (!seconds && std::string_view(contextLocale.getLanguage()) != "en")
        seconds = parseWhole(parsersFor(context.locale, context.timeZone, dayFirst), unicodeText);
    if (!seconds) return std::nullopt;
    // The flag comes from the text, not from the pattern that matched.
    return RecognizedDate{*seconds, givesTime(text)};
}

bool givesTime(std::string_view text) {
    if (text.find(':') != std::string_view::npos) return true;
    const std::string lower = Text::lowercased(text);
    for (std::string_view marker : {"am", "pm"}) {
        // Offsets are those of the lowercased copy, whose byte lengths can differ from the
        // original's, so the neighbours are looked up there too. The search goes on after a marker
        // inside a word, as a later one may stand alone.
        for (std::size_t at = lower.find(marker); at != std::string::npos; at = lower.find(marker, at + 1)) {
            // "4 pm" and "4pm" name a time; "Samstag" and "pmod" do not.
            if (!isLetterAt(lower, at, true) && !isLetterAt(lower, at + marker.size(), false)) return true;
        }
    }
    return false;
}

}  // namespace vanto::DateRecognizer
