#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// The host of Microsoft Teams incoming webhooks: a prefilter word and part of the webhook pattern.
inline constexpr std::string_view teamsWebhookHost = "webhook.office.com";

// Armoured private-key blocks (PEM, OpenPGP) in the whole text, masked with privateKeyMask().
std::vector<SensitiveMatch> privateKeys(std::string_view text);

// Inside one window: keys assigned to key-like names, then bearer tokens, then Teams webhook addresses; each in
// text order.
std::vector<SensitiveMatch> apiKeys(std::string_view text, ByteRange window);

// JSON web tokens (three base64url segments) in the whole text, masked "JWT ••••".
std::vector<SensitiveMatch> jwts(std::string_view text);

}  // namespace vanto::SensitiveDataDetector
