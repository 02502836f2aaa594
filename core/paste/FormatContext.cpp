/*
 * Reads the locale, time zone and home folder from the process environment, falling back to ICU's
 * default locale and the account database where a variable is not set.
 */
#include "core/paste/FormatContext.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace vanto {

std::string FormatContext::currentLocale() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so the next one is asked.
        if (!value || !*value) continue;
        std::string_view posix(value);
        if (posix == "C" || posix == "POSIX" || posix.starts_with("C.")) return "en_US_POSIX";
        // "de_DE.UTF-8@euro" → "de_DE"
        return std::string(posix.substr(0, posix.find_first_of(".@")));
    }
    return icu::Locale::getDefault().getName();
}

std::string FormatContext::currentTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

std::string FormatContext::currentHomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes serve then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A missing account also returns 0 but leaves `result` null. The folder name points into
    // `buffer`, so it is copied into the returned string before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

}  // namespace vanto
