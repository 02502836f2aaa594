#include "app/base/popover/LinkURL.h"

#include <cctype>
#include <string_view>

namespace vanto::LinkURL {

namespace {

// A host name or address with an optional port, as links are copied without a scheme ("example.com:8080").
bool isBareHost(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view host = text.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.back() == '.') return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = text.substr(colon + 1);
    if (port.empty()) return false;
    for (const char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string text(const std::string& link) {
    if (link.find("://") != std::string::npos) return link;
    const std::size_t authorityEnd = link.find_first_of("/?#");
    return isBareHost(std::string_view(link).substr(0, authorityEnd)) ? "https://" + link : link;
}

}  // namespace vanto::LinkURL
