#pragma once

#include "core/sensitive/ByteRange.h"

#include <optional>
#include <string_view>

// Whether a value written after a key (password = …, token: …) is a real secret rather than a placeholder or a
// piece of code.
namespace vanto::SensitiveDataDetector {

// The mask shown for a password or key found after its name, whatever its length.
inline constexpr const char* eightBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

// `value` is the value's range in `text` as captured; `name` is the key that introduced it.
bool isSecretValue(std::string_view text, ByteRange value, std::string_view name, bool isQuoted);

// A value that only stands in for a secret: the key's own name, a stock word, one repeated character, a template,
// an angle-bracketed hint, "your_…", a variable reference.
bool isPlaceholder(std::string_view value, std::string_view name);

// A value that reads as code: a call or subscript, a type name, a path, an expression, a member path, an
// identifier. `following` is the character after the value in the text.
bool looksLikeCode(std::string_view value, std::optional<char32_t> following);

}  // namespace vanto::SensitiveDataDetector
