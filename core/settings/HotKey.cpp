#include "core/settings/HotKey.h"

#include "core/settings/KeyNames.h"
#include "core/settings/ModifierFlags.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <limits>
#include <vector>

namespace vanto {

namespace {

// Decimal digits, optionally after one plus sign; nothing for a sign alone, a minus or a value beyond 64 bits.
std::optional<std::uint64_t> unsignedNumber(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::string uppercased(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace

HotKey::HotKey(std::uint32_t keyCode, std::uint64_t modifiers)
    : keyCode(keyCode), modifiers(static_cast<std::uint32_t>(modifiers & ModifierFlags::mask)) {}

HotKey HotKey::defaultKey() {
    return HotKey(9, ModifierFlags::control | ModifierFlags::shift);
}

std::optional<HotKey> HotKey::fromRawValue(std::string_view text) {
    std::vector<std::uint64_t> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t colon = std::min(text.find(':', start), text.size());
        if (const auto number = unsignedNumber(text.substr(start, colon - start))) numbers.push_back(*number);
        start = colon + 1;
    }
    if (numbers.size() != 2 || numbers[0] > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return HotKey(static_cast<std::uint32_t>(numbers[0]), numbers[1]);
}

std::string HotKey::rawValue() const {
    return std::to_string(keyCode) + ":" + std::to_string(modifiers);
}

std::string HotKey::displayString(std::string_view keyCharacter) const {
    std::vector<std::string> parts = KeyNames::modifierNames(modifiers);
    parts.push_back(uppercased(keyCharacter));
    return KeyNames::joined(parts);
}

}  // namespace vanto
