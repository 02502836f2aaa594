/*
 * Checks text against the RFC 3986 grammar and keeps it, unchanged, with the length of its scheme.
 * parse() accepts only text that already fits; parseEncoding() first escapes what does not fit and
 * converts a non-ASCII host, then hands the result to parse(), so both end in the same checks.
 * fileURL() builds its text from an absolute path and skips parsing, and filePath() undoes it. The
 * helpers work on bytes, not characters, so a non-ASCII character is escaped as several bytes.
 */
#include "core/model/URL.h"

#include "core/model/UriSyntax.h"
#include "core/text/Utf8.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace vanto {

using namespace UriSyntax;

namespace {

// Leaves out "/", "?" and "%": callers add the separators their part allows, and isEscapedRun or
// escaped deals with the percent sign.
bool isPathChar(char c) {
    return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@';
}

// Used only for the tail of an IPv6 address; isAuthority takes a dotted host as a registered name.
// Each pass reads one number and then needs either the end, with four parts read, or a dot, with
// fewer than four. So "1.2.3" and "1.2.3.4." both fail.
bool isIPv4(std::string_view text) {
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        std::size_t length = i - start;
        if (length == 0 || length > 3) return false;
        // A lone "0" is fine, but "01" is refused.
        if (length > 1 && text[start] == '0') return false;
        // At most three digits get here, so the value stays below 1000 and cannot overflow.
        int value = 0;
        for (std::size_t k = start; k < i; ++k) value = value * 10 + (text[k] - '0');
        if (value > 255) return false;
        ++parts;
        if (i == text.size()) return parts == 4;
        if (text[i] != '.' || parts == 4) return false;
        ++i;
    }
}

// RFC 3986 IPv6address: eight 16-bit groups, the last two possibly an IPv4 address, one "::" standing for one or
// more zero groups.
bool isIPv6(std::string_view text) {
    // The second search starts one character on, not two, so that ":::" is also refused as two
    // overlapping pairs.
    std::size_t doubleColon = text.find("::");
    if (doubleColon != std::string_view::npos && text.find("::", doubleColon + 1) != std::string_view::npos)
        return false;
    // Counts the 16-bit groups in one side of the address and fails on a malformed one. An empty
    // side counts zero, which is what lets "::", "::1" and "1::" through.
    auto countGroups = [](std::string_view part, bool mayEndInIPv4, int& groups) {
        groups = 0;
        if (part.empty()) return true;
        std::size_t start = 0;
        while (true) {
            std::size_t end = part.find(':', start);
            std::string_view group = part.substr(start, end == std::string_view::npos ? part.npos : end - start);
            if (end == std::string_view::npos && mayEndInIPv4 && group.find('.') != std::string_view::npos) {
                if (!isIPv4(group)) return false;
                groups += 2;
                return true;
            }
            if (group.empty() || group.size() > 4) return false;
            for (char c : group)
                if (!isHexDigit(c)) return false;
            ++groups;
            if (end == std::string_view::npos) return true;
            start = end + 1;
        }
    };
    int groups = 0;
    if (doubleColon == std::string_view::npos) return countGroups(text, true, groups) && groups == 8;
    int before = 0;
    int after = 0;
    if (!countGroups(text.substr(0, doubleColon), false, before)) return false;
    if (!countGroups(text.substr(doubleColon + 2), true, after)) return false;
    // The "::" stands for at least one group, so at most seven of the eight may be written out.
    return before + after <= 7;
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isIPvFuture(std::string_view text) {
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) return false;
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot < 2 || dot + 1 == text.size()) return false;
    for (std::size_t i = 1; i < dot; ++i)
        if (!isHexDigit(text[i])) return false;
    for (std::size_t i = dot + 1; i < text.size(); ++i)
        if (!isUnreserved(text[i]) && !isSubDelim(text[i]) && text[i] != ':') return false;
    return true;
}

// Takes the user part off first, then the host, then the port. Splitting at the last "@" leaves an
// earlier one inside the user part, where it is not an allowed character.
bool isAuthority(std::string_view authority) {
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        if (!isEscapedRun(authority.substr(0, at), [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
            return false;
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        std::string_view literal = authority.substr(1, close - 1);
        if (!isIPv6(literal) && !isIPvFuture(literal)) return false;
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
        }
    } else {
        // The first colon ends the name, so a second one lands in the port and fails the digit
        // check below: "a:b:1" gives the port "b:1".
        std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        // A registered name; an IPv4 address is one of its forms.
        if (!isEscapedRun(host, [](char c) { return isUnreserved(c) || isSubDelim(c); })) return false;
    }
    for (char c : port)
        if (!isDigit(c)) return false;
    return true;
}

// Decodes to raw bytes, so "%C3%A9" becomes the two bytes of one character. The text must come
// from a parsed URL: the two characters after a "%" go to hexValue without a check here.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, char c) {
    // A plain char may be negative, which would make the shift below index outside the table. As
    // unsigned, 0xC3 splits into 12 and 3 and gives "%C3".
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0F];
}

bool startsEscape(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && isHexDigit(text[at + 1]) && isHexDigit(text[at + 2]);
}

// `text` with every byte that `allowed` refuses escaped; a "%" stays where it starts an escape.
template <typename Allowed>
std::string escaped(std::string_view text, Allowed allowed) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Existing escapes survive and a stray percent sign is escaped: "a%20b%" becomes
        // "a%20b%25".
        if (allowed(text[i]) || (text[i] == '%' && startsEscape(text, i)))
            out += text[i];
        else
            appendEscaped(out, text[i]);
    }
    return out;
}

// The ASCII form of a host name (UTS #46, as browsers look names up); none when it is no valid name.
std::optional<std::string> asciiHost(std::string_view host) {
    // An ASCII name is passed on as it is, letter case included; its characters are checked later,
    // by parse().
    if (std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(host);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status),
        &uidna_close);
    if (U_FAILURE(status)) return std::nullopt;
    // If the result still does not fit, ICU reports a failure status, and the host is refused
    // rather than cut short.
    std::string out(host.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII_UTF8(idna.get(), host.data(), int32_t(host.size()), out.data(),
                                                  int32_t(out.size()), &info, &status);
    // ICU reports a bad name in info.errors while status still reads as success, so both have to
    // be checked.
    if (U_FAILURE(status) || info.errors != 0) return std::nullopt;
    out.resize(std::size_t(length));
    return out;
}

// Folds only ASCII letters, independent of the locale; other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isScheme(text.substr(0, colon))) return std::nullopt;
    std::string_view rest = text.substr(colon + 1);

    std::string_view fragment;
    bool hasFragment = false;
    // The fragment has to be cut off before the query, because a "?" may appear inside a fragment:
    // "a:b#c?d" has the fragment "c?d" and no query.
    if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        hasFragment = true;
    }
    std::string_view query;
    if (std::size_t question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    auto isQueryChar = [](char c) { return isPathChar(c) || c == '/' || c == '?'; };
    if (!isEscapedRun(query, isQueryChar)) return std::nullopt;
    if (hasFragment && !isEscapedRun(fragment, isQueryChar)) return std::nullopt;

    std::string_view path = rest;
    if (rest.substr(0, 2) == "//") {
        std::size_t pathStart = rest.find('/', 2);
        std::string_view authority = rest.substr(2, pathStart == std::string_view::npos ? rest.npos : pathStart - 2);
        if (!isAuthority(authority)) return std::nullopt;
        path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    // Without an authority a path may not begin with "//"; that case was taken as an authority above.
    if (!isEscapedRun(path, [](char c) { return isPathChar(c) || c == '/'; })) return std::nullopt;
    return URL(std::string(text), colon);
}

// Accepts text as a person might write it, with non-ASCII letters or stray symbols. Spaces and
// control characters are refused, not escaped, and so is invalid UTF-8.
std::optional<URL> URL::parseEncoding(std::string_view text) {
    if (!Utf8::isValid(text)) return std::nullopt;
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isScheme(text.substr(0, colon))) return std::nullopt;
    std::string out(text.substr(0, colon + 1));
    std::string_view rest = text.substr(colon + 1);

    if (rest.substr(0, 2) == "//") {
        const std::size_t end = std::min(rest.find_first_of("/?#", 2), rest.size());
        std::string_view authority = rest.substr(2, end - 2);
        rest.remove_prefix(end);
        out += "//";
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            out +=
                escaped(authority.substr(0, at), [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; });
            out += '@';
            authority.remove_prefix(at + 1);
        }
        // An IP literal keeps its brackets and colons; a name its port.
        std::size_t portColon = authority.rfind(':');
        // A "]" after the last colon means that the colon belongs to the IP literal: "[::1]" has
        // no port, while "[::1]:80" splits before ":80".
        if (portColon != std::string_view::npos && authority.find(']', portColon) != std::string_view::npos)
            portColon = std::string_view::npos;
        const std::optional<std::string> host = authority.starts_with('[')
                                                    ? std::optional(std::string(authority.substr(0, portColon)))
                                                    : asciiHost(authority.substr(0, portColon));
        if (!host) return std::nullopt;
        out += *host;
        if (portColon != std::string_view::npos) out += authority.substr(portColon);
    }
    const std::size_t hash = rest.find('#');
    const std::string_view beforeFragment = rest.substr(0, hash);
    const std::size_t question = beforeFragment.find('?');
    out += escaped(beforeFragment.substr(0, question), [](char c) { return isPathChar(c) || c == '/'; });
    const auto isQueryChar = [](char c) { return isPathChar(c) || c == '/' || c == '?'; };
    if (question != std::string_view::npos) out += '?' + escaped(beforeFragment.substr(question + 1), isQueryChar);
    if (hash != std::string_view::npos) out += '#' + escaped(rest.substr(hash + 1), isQueryChar);
    // Escaping repairs characters, not structure: a bad port or IP literal is still refused here.
    return parse(out);
}

// Escapes every byte that a path may not hold, "?", "#" and "%" among them. A file named "a%20b"
// therefore becomes "a%2520b", and filePath() gives back the same name.
URL URL::fileURL(std::string_view absolutePath) {
    if (absolutePath.empty() || absolutePath[0] != '/')
        throw std::invalid_argument("a file URL needs an absolute path");
    std::string text = "file://";
    text.reserve(text.size() + absolutePath.size());
    for (char c : absolutePath) {
        if (isPathChar(c) || c == '/')
            text += c;
        else
            appendEscaped(text, c);
    }
    // The 4 is the length of "file"; filePath() relies on it to find where the rest begins.
    return URL(std::move(text), 4);
}

bool URL::isFileURL() const {
    return equalsIgnoringCase(scheme(), "file");
}

std::optional<std::string> URL::filePath() const {
    if (!isFileURL()) return std::nullopt;
    std::string_view rest = std::string_view(m_text).substr(m_schemeLength + 1);
    // Cut before decoding, so that an escaped "?" or "#" stays part of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        std::size_t pathStart = rest.find('/', 2);
        std::string_view host = rest.substr(2, pathStart == std::string_view::npos ? rest.npos : pathStart - 2);
        if (!host.empty() && !equalsIgnoringCase(host, "localhost")) return std::nullopt;
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    }
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    std::string path = percentDecoded(rest);
    // An escaped NUL would cut the path short in every system call and name another file.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace vanto
