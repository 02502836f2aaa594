#pragma once

#include <array>
#include <string_view>

// The words that name a password, in lower case: a key is a name that ends with one. Where one starts another
// ("pass", "password"), the longer comes first. The long ones may be glued to any name ("PGPASSWORD",
// "userpassword"); the short ones only where a word of the name starts ("dbPass", "db_pass").
namespace vanto::PasswordKeywords {

struct Keyword {
    std::string_view word;
    bool isLong;
};

inline constexpr std::array<Keyword, 9> all = {{{"passphrase", true},
                                                {"password", true},
                                                {"passcode", true},
                                                {"passwd", true},
                                                {"pass", false},
                                                {"pwd", false},
                                                {"psk", false},
                                                {"pin", false},
                                                {"pw", false}}};

}  // namespace vanto::PasswordKeywords
