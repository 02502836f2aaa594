#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vanto {

// The kinds of sensitive content. Stored (item JSON, settings) as the raw value.
enum class SensitiveKind { card, password, recoveryPhrase, apiKey, jwt, email };

namespace SensitiveKinds {

inline constexpr std::array<SensitiveKind, 6> allCases = {SensitiveKind::card,   SensitiveKind::password,
                                                          SensitiveKind::recoveryPhrase, SensitiveKind::apiKey,
                                                          SensitiveKind::jwt,    SensitiveKind::email};

std::string_view rawValue(SensitiveKind kind);
// Exactly the six raw values, case-sensitive.
std::optional<SensitiveKind> fromRawValue(std::string_view raw);

// Localised plural label ("Card numbers") and singular label ("Card").
std::string label(SensitiveKind kind);
std::string singularLabel(SensitiveKind kind);
// The localised kind inside a sentence, with its article: "a card number", "an API key".
std::string phrase(SensitiveKind kind);
// A sample of a masked finding, shown beside the label in the settings.
std::string example(SensitiveKind kind);
std::string_view symbolName(SensitiveKind kind);

// Every kind but e-mail.
const std::set<SensitiveKind>& protectedByDefault();

}  // namespace SensitiveKinds
}  // namespace vanto
