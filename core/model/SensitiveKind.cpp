/*
 * Maps each kind of sensitive content to its stored name, its localised texts, its masked sample
 * and its symbol, and gives the set protected by default. The stored names are fixed strings
 * outside localisation, so saved data reads back under any language. Reading a name and building
 * the default set both walk allCases, so a new kind has to be added there as well as to each
 * switch.
 */
#include "core/model/SensitiveKind.h"

#include "core/support/Localization.h"

namespace vanto::SensitiveKinds {

std::string_view rawValue(SensitiveKind kind) {
    switch (kind) {
    case SensitiveKind::card: return "card";
    case SensitiveKind::password: return "password";
    case SensitiveKind::recoveryPhrase: return "recoveryPhrase";
    case SensitiveKind::apiKey: return "apiKey";
    case SensitiveKind::jwt: return "jwt";
    case SensitiveKind::email: return "email";
    }
    // Only a value outside the enumerators gets here; it is written as a card, while the text
    // functions below return an empty string for it.
    return "card";
}

std::optional<SensitiveKind> fromRawValue(std::string_view raw) {
    // Compares against rawValue itself, so writing and reading cannot drift apart; a kind left out
    // of allCases would be written but never read back.
    for (SensitiveKind kind : allCases)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

std::string label(SensitiveKind kind) {
    switch (kind) {
    case SensitiveKind::card: return Localization::text("Card numbers");
    case SensitiveKind::password: return Localization::text("Passwords in text");
    case SensitiveKind::recoveryPhrase: return Localization::text("Recovery phrases");
    case SensitiveKind::apiKey: return Localization::text("API keys");
    case SensitiveKind::jwt: return Localization::text("JSON web tokens");
    case SensitiveKind::email: return Localization::text("Email addresses");
    }
    return {};
}

std::string singularLabel(SensitiveKind kind) {
    switch (kind) {
    case SensitiveKind::card: return Localization::text("Card");
    case SensitiveKind::password: return Localization::text("Password");
    case SensitiveKind::recoveryPhrase: return Localization::text("Recovery phrase");
    case SensitiveKind::apiKey: return Localization::text("API key");
    case SensitiveKind::jwt: return Localization::text("JSON web token");
    case SensitiveKind::email: return Localization::text("Email address");
    }
    return {};
}

std::string phrase(SensitiveKind kind) {
    switch (kind) {
    case SensitiveKind::card: return Localization::text("a card number");
    case SensitiveKind::password: return Localization::text("a password");
    case SensitiveKind::recoveryPhrase: return Localization::text("a recovery phrase");
    case SensitiveKind::apiKey: return Localization::text("an API key");
    case SensitiveKind::jwt: return Localization::text("a sign-in token");
    case SensitiveKind::email: return Localization::text("an email address");
    }
    return {};
}

std::string example(SensitiveKind kind) {
    switch (kind) {
    case SensitiveKind::card: return "•••• 1234";
    case SensitiveKind::password: return "password=••••••••";
    // The count is passed as a number, so the translated pattern decides where it stands;
    // untranslated, this reads "•••• (12 words)".
    case SensitiveKind::recoveryPhrase: return Localization::format("•••• (%lld words)", {}, {12});
    case SensitiveKind::apiKey: return "sk-••••••••";
    case SensitiveKind::jwt: return "JWT ••••";
    case SensitiveKind::email: return "j•••@example.com";
    }
    return {};
}

// Password, API key and token share one symbol, so a symbol does not identify a kind.
std::string_view symbolName(SensitiveKind kind) {
    switch (kind) {
    case SensitiveKind::card: return "creditcard";
    case SensitiveKind::password: return "key";
    case SensitiveKind::recoveryPhrase: return "key.horizontal";
    case SensitiveKind::apiKey: return "key";
    case SensitiveKind::jwt: return "key";
    case SensitiveKind::email: return "envelope";
    }
    return "key";
}

const std::set<SensitiveKind>& protectedByDefault() {
    // Built on the first call, which C++ makes thread-safe for a local static, and kept until the
    // program ends, so callers may hold the reference.
    static const std::set<SensitiveKind> kinds = [] {
        std::set<SensitiveKind> all(allCases.begin(), allCases.end());
        // Starting from all kinds and taking one out means that a kind added to allCases is
        // protected unless it is removed here too.
        all.erase(SensitiveKind::email);
        return all;
    }();
    return kinds;
}

}  // namespace vanto::SensitiveKinds
