/*
 * Builds the renderings offered for a link. The link as given comes first; a path, a Markdown link
 * and a cleaned URL follow when it parses with an authority and a host; the escaped and unescaped
 * forms come last and need no parsing. Texts may repeat here, since the caller drops repeats and
 * empty ones.
 */
#include "core/paste/LinkCleanup.h"
#include "core/paste/PasteFormatFamilies.h"
#include "core/paste/URLComponents.h"
#include "core/support/Localization.h"
#include "core/text/Graphemes.h"
#include "core/text/Text.h"

namespace vanto::PasteFormats {

namespace {

// The link with every byte outside the characters a URL fragment allows escaped; "%", "#", "[" and "]" are
// left too, so that escapes already there survive.
std::string percentEncoded(std::string_view link) {
    static constexpr std::string_view allowed = "!$&'()*+,-./:;=?@_~%#[]";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive, so both hex digits index the table
    // correctly: byte 0xC3 gives "%C3", a space "%20".
    for (unsigned char c : link) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != 0 && allowed.find(static_cast<char>(c)) != std::string_view::npos);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::vector<PasteFormat> linkFormats(std::string_view link) {
    std::vector<PasteFormat> renderings = {{"url", "URL", std::string(link)}};
    const std::string urlText =
        link.find("://") != std::string_view::npos ? std::string(link) : "https://" + std::string(link);
    const std::optional<URLComponents> components = URLComponents::parse(urlText);
    if (components && components->authority && !components->host.empty()) {
        std::string_view host = components->host;
        if (Text::startsWith(host, "www.")) host.remove_prefix(4);
        if (Graphemes::count(components->path) >= 2)
            renderings.push_back({"path", Localization::text("Path"), components->path});
        renderings.push_back({"markdown", "Markdown", "[" + std::string(host) + "](" + urlText + ")"});
        // If the cleaned link does not parse, the components found above serve instead. The
        // fragment has to be dropped separately because removingTracking keeps it.
        URLComponents clean = URLComponents::parse(LinkCleanup::removingTracking(link)).value_or(*components);
        clean.fragment.reset();
        renderings.push_back({"clean", Localization::text("Clean"), clean.text()});
    }
    renderings.push_back({"encoded", Localization::text("Encoded"), percentEncoded(link)});
    if (std::optional<std::string> decoded = PercentEncoding::decoded(link))
        renderings.push_back({"decoded", Localization::text("Decoded"), std::move(*decoded)});
    return renderings;
}

}  // namespace vanto::PasteFormats
