/*
 * Removes known tracking parameters from a link's query and leaves the other parameters as they
 * were written. The query is split at "&", each name is decoded and lowercased for the test, and
 * the raw pieces that pass are joined again. A link that does not parse, has no query or holds no
 * tracking parameter comes back unchanged.
 */
#include "core/paste/LinkCleanup.h"

#include "core/paste/URLComponents.h"
#include "core/text/Text.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <optional>

namespace vanto::LinkCleanup {

namespace {

bool isTracking(std::string_view parameter) {
    // A parameter without "=" is all name, since substr accepts npos as its length.
    std::string_view name = parameter.substr(0, parameter.find('='));
    std::optional<std::string> decoded = PercentEncoding::decoded(name);
    // Parsing refused broken escapes, but not escapes of bytes that are no UTF-8.
    const std::string lower = Text::lowercased(decoded ? *decoded : Utf8::repaired(name));
    return Text::startsWith(lower, "utm_") || trackingNames().contains(lower);
}

}  // namespace

const std::unordered_set<std::string>& trackingNames() {
    // Entries must be lowercase, because the name is lowercased before the lookup.
    static const std::unordered_set<std::string> names = {
        "fbclid",  "gclid",       "dclid",      "gbraid",  "wbraid",    "msclkid", "yclid",
        "twclid",  "igshid",      "ttclid",     "mc_cid",  "mc_eid",    "_hsenc",  "_hsmi",
        "mkt_tok", "oly_anon_id", "oly_enc_id", "vero_id", "li_fat_id", "s_cid",   "ref_src"};
    return names;
}

std::string removingTracking(std::string_view link) {
    std::optional<URLComponents> components = URLComponents::parse(link);
    if (!components || !components->query || components->query->empty()) return std::string(link);

    // The raw parameters are kept as written: decoding and re-encoding would change values ("%2B" to "+").
    std::string kept;
    bool removed = false;
    bool first = true;
    std::string_view query = *components->query;
    // Running up to and including the size also visits the empty parameter after a trailing "&";
    // the last `end` is the size, so `start` then passes it and the loop ends.
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        std::string_view parameter = query.substr(start, end - start);
        if (isTracking(parameter)) {
            removed = true;
        } else {
            // `kept.empty()` could not replace the flag: for "&a=1" the kept empty first parameter
            // adds no text, yet the "&" after it must stay.
            if (!first) kept += '&';
            kept += parameter;
            first = false;
        }
        start = end + 1;
    }
    // Returning the link as given avoids changes that putting it together again could bring.
    if (!removed) return std::string(link);
    // Dropping the query altogether, rather than setting it to empty text, keeps an empty query
    // from being left behind.
    components->query = kept.empty() ? std::nullopt : std::optional<std::string>(kept);
    return components->text();
}

}  // namespace vanto::LinkCleanup
