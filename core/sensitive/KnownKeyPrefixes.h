#pragma once

#include "core/sensitive/SensitiveMatch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Tokens of online services recognised by their published prefixes, found by one pass over the bytes.
namespace vanto::KnownKeyPrefixes {

// The alphabet of a token's body.
enum class Body { alphanumeric, hex, upper, token, dotted, base64, path };

bool allows(Body body, std::uint8_t byte);

// One known token form.
struct Format {
    std::string prefix;  // the literal start of the token, compared case-sensitively
    int minimumBody = 0;
    Body body = Body::alphanumeric;
    bool needsRandomBody = false;  // the body must hold a digit, or both a capital and a small letter
};

// The 92 known forms.
const std::vector<Format>& formats();

// Every known token in a text, in text order, masked as its prefix followed by eight bullets.
std::vector<SensitiveMatch> matches(std::string_view text);

}  // namespace vanto::KnownKeyPrefixes
