#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vanto::CanonicalText {

// Texts of the model compare by Unicode canonical equivalence: the composed and the decomposed form of a text are
// equal. Hashes agree with that equality (they hash the NFC form). Ill-formed UTF-8 compares byte for byte.
bool equal(std::string_view a, std::string_view b);
inline bool equal(const std::string& a, const std::string& b) {
    return equal(std::string_view(a), std::string_view(b));
}
bool equal(const std::optional<std::string>& a, const std::optional<std::string>& b);
std::size_t hash(std::string_view text);
inline std::size_t hash(const std::string& text) {
    return hash(std::string_view(text));
}
std::size_t hash(const std::optional<std::string>& text);

}  // namespace vanto::CanonicalText
