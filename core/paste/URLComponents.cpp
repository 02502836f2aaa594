/*
 * Splits a URL reference into its parts in one pass from left to right, checks the characters of
 * each part, and joins the parts again. The parser peels scheme, authority, path, query and
 * fragment off the front of a shrinking view, so each step relies on the earlier ones having
 * removed their text. Delimiters are not stored with the parts; text() puts them back. Escapes
 * stay undecoded in the parts, and PercentEncoding::decoded is a separate step for a caller that
 * wants the bytes.
 */
#include "core/paste/URLComponents.h"

#include "core/model/UriSyntax.h"
#include "core/text/Utf8.h"

namespace vanto {

using namespace UriSyntax;

namespace {

// Where char is signed, bytes from 0x80 up are negative, so without the cast this comparison would
// never hold.
bool isNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}
bool isPathChar(char c) {
    return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || isNonAscii(c);
}

// Splits "userinfo@host:port", checking each part; answers the host.
std::optional<std::string> hostOf(std::string_view authority) {
    // The last '@' ends the user information. In "a@b@host" the first one therefore falls inside
    // it, where userInfoChar does not admit it.
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        auto userInfoChar = [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || isNonAscii(c); };
        if (!isEscapedRun(authority.substr(0, at), userInfoChar)) return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // Colons inside the brackets belong to the address, so the port is looked for only after the
    // ']': "[::1]:80" gives the host "[::1]" and the port "80".
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        auto literalChar = [](char c) { return isHexDigit(c) || isUnreserved(c) || isSubDelim(c) || c == ':'; };
        // The host holds at least its two brackets here, so size() - 2 cannot wrap around.
        for (char c : host.substr(1, host.size() - 2))
            if (!literalChar(c)) return std::nullopt;
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return std::nullopt;
        if (!rest.empty()) port = rest.substr(1);
    } else {
        // The first colon splits, so a second one lands in the port and fails the digit check
        // below, as in "a:1:2".
        std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        auto nameChar = [](char c) { return isUnreserved(c) || isSubDelim(c) || isNonAscii(c); };
        if (!isEscapedRun(host, nameChar)) return std::nullopt;
    }
    // The port is checked but not returned; it survives only in the authority. An empty one
    // passes, so "host:" is accepted.
    for (char c : port)
        if (!isDigit(c)) return std::nullopt;
    return std::string(host);
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text) {
    URLComponents parts;
    std::string_view rest = text;

    // Only a colon that comes before any '/', '?' or '#' ends a scheme: "a/b:c" has none, and its
    // colon stays in the path.
    const std::size_t schemeEnd = rest.find_first_of(":/?#");
    if (schemeEnd != std::string_view::npos && rest[schemeEnd] == ':') {
        // A colon in the first segment of a relative reference is not allowed.
        if (!isScheme(rest.substr(0, schemeEnd))) return std::nullopt;
        parts.scheme = std::string(rest.substr(0, schemeEnd));
        rest.remove_prefix(schemeEnd + 1);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        // With no delimiter left the search gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
        std::optional<std::string> host = hostOf(rest.substr(0, end));
        if (!host) return std::nullopt;
        parts.authority = std::string(rest.substr(0, end));
        parts.host = std::move(*host);
        rest.remove_prefix(end);
    }
    const std::size_t pathEnd = std::min(rest.find_first_of("?#"), rest.size());
    parts.path = std::string(rest.substr(0, pathEnd));
    rest.remove_prefix(pathEnd);
    if (!rest.empty() && rest[0] == '?') {
        const std::size_t end = std::min(rest.find('#'), rest.size());
        // The index of '#' also counts the '?', hence end - 1: in "?a=1#f" end is 4 and the query
        // is the 3 bytes "a=1".
        parts.query = std::string(rest.substr(1, end - 1));
        rest.remove_prefix(end);
    }
    // Anything left starts with '#', since the path and query steps both stop there.
    if (!rest.empty()) parts.fragment = std::string(rest.substr(1));

    auto queryChar = [](char c) { return isPathChar(c) || c == '/' || c == '?'; };
    if (!isEscapedRun(parts.path, [](char c) { return isPathChar(c) || c == '/'; })) return std::nullopt;
    if (parts.query && !isEscapedRun(*parts.query, queryChar)) return std::nullopt;
    if (parts.fragment && !isEscapedRun(*parts.fragment, queryChar)) return std::nullopt;
    return parts;
}

std::string URLComponents::text() const {
    std::string out;
    // Presence is tested, not emptiness: a query that is present but empty still writes its '?',
    // so "a?" comes back as "a?".
    if (scheme) out += *scheme + ":";
    if (authority) out += "//" + *authority;
    out += path;
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

namespace PercentEncoding {

std::optional<std::string> decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" is refused, while "%41" gives 4 * 16 + 1 =
        // 65, the letter "A".
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return std::nullopt;
        out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    // Checked on the whole result because one character may span several escapes: "%C3%A9" is
    // valid, "%C3" alone is not.
    if (!Utf8::isValid(out)) return std::nullopt;
    return out;
}

}  // namespace PercentEncoding
}  // namespace vanto
