#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// The parts of a URL reference, each kept exactly as written so that text() gives back the input. The syntax is
// RFC 3986's (absolute or relative), with characters beyond ASCII allowed as in internationalised links; spaces,
// control characters, the ASCII characters RFC 3986 excludes and broken %-escapes are refused.
struct URLComponents {
    std::optional<std::string> scheme;
    // Everything between "//" and the path: user information, host and port.
    std::optional<std::string> authority;
    // The host of the authority, brackets of an IP literal kept; empty without an authority.
    std::string host;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static std::optional<URLComponents> parse(std::string_view text);
    std::string text() const;
};

namespace PercentEncoding {

// Every %XX escape decoded; none when an escape is broken or the result is not UTF-8.
std::optional<std::string> decoded(std::string_view text);

}  // namespace PercentEncoding
}  // namespace vanto
