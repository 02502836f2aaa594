#pragma once

#include "core/sensitive/AssignmentPattern.h"
#include "core/sensitive/ByteRange.h"
#include "core/sensitive/SensitiveMatch.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vanto::SensitiveDataDetector {

// The host of Microsoft Teams incoming webhooks: a prefilter word and part of the webhook pattern.
inline constexpr std::string_view teamsWebhookHost = "webhook.office.com";

// Armoured private-key blocks (PEM, OpenPGP) in the whole text, masked with privateKeyMask(); the same blocks as
// a search with `privateKeyPattern` ("." matching line breaks) finds.
std::vector<SensitiveMatch> privateKeys(std::string_view text);
inline constexpr std::string_view privateKeyPattern =
    R"(-----BEGIN[A-Z0-9 _-]{0,100}PRIVATE KEY(?: BLOCK)?-----.*?-----END[A-Z0-9 _-]{0,100}PRIVATE KEY(?: BLOCK)?-----)";

// Inside one window: keys assigned to key-like names, then bearer tokens, then Teams webhook addresses; each in
// text order.
std::vector<SensitiveMatch> apiKeys(std::string_view text, ByteRange window);

// The Teams webhook pattern, and a scan that calls `visit` with the same matches as a search with it, in order.
inline constexpr std::string_view webhookPattern =
    R"([A-Za-z0-9-]+\.webhook\.office\.com\/webhookb2\/[A-Za-z0-9@\/-]{40,})";
void webhookMatches(std::string_view subject, const std::function<void(const Regex::Match&)>& visit);

// Values assigned to key-like names, before they are judged: groups 1 the name, 2 the value's opening quote
// (empty when there is none), 3 the value.
const AssignmentPattern& keyAssignments();

// JSON web tokens (three base64url segments) in the whole text, masked "JWT ••••".
std::vector<SensitiveMatch> jwts(std::string_view text);

// The web-token pattern, and a scan that calls `visit` with the same matches as a search with it, in order.
inline constexpr std::string_view jwtPattern = R"(ey[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,}\.[A-Za-z0-9_-]{10,})";
void jwtMatches(std::string_view text, const std::function<void(const Regex::Match&)>& visit);

}  // namespace vanto::SensitiveDataDetector
