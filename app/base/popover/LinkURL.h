#pragma once

#include <string>

namespace vanto::LinkURL {

// A link item's text as a URL text: one copied as a bare host ("example.com/a", "example.com:8080") gets
// "https://"; one with a scheme of its own ("mailto:a@b", "tel:…", "ftp://…") keeps it.
std::string text(const std::string& link);

}  // namespace vanto::LinkURL
