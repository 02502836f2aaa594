#pragma once

#include "core/sensitive/SensitiveMatch.h"

#include <cstdint>
#include <optional>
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

// The pieces of that pass, for a scan that looks for more at every byte: whether a token goes on through a byte
// (a token starts at 0 and after a byte that does not), and the known token at a token start, if any.
bool continuesToken(std::uint8_t byte);
std::optional<SensitiveMatch> matchAt(std::string_view text, std::size_t start);

}  // namespace vanto::KnownKeyPrefixes
