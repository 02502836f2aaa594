#pragma once

#include <string>

namespace vanto {

// What the renderings of dates and paths depend on. Each field defaults to the environment's value.
struct FormatContext {
    // An ICU locale identifier ("en_US", "de_DE").
    std::string locale = currentLocale();
    // An IANA time-zone identifier ("Europe/Berlin").
    std::string timeZone = currentTimeZone();
    std::string homeDirectory = currentHomeDirectory();

    // The locale of LC_ALL, LC_TIME or LANG, in that order ("en_US_POSIX" for C and POSIX).
    static std::string currentLocale();
    static std::string currentTimeZone();
    // $HOME, else the account's home folder.
    static std::string currentHomeDirectory();
};

}  // namespace vanto
