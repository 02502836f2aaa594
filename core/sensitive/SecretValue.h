#pragma once

#include "core/sensitive/ByteRange.h"

#include <optional>
#include <string_view>

// Whether a value written after a key (password = …, token: …) is a real secret rather than a placeholder or a
// piece of code that only names one.
namespace vanto::SensitiveDataDetector {

// The mask shown for a password or key found after its name, whatever its length.
inline constexpr const char* eightBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

// `value` is the value's range in `text` as captured; `name` is the key that introduced it. The text around an
// unquoted value counts where code spreads over it: a call's arguments, a template's closing braces. An unquoted
// value that is a prefixed string literal (b"…") is judged by what its quotes hold.
bool isSecretValue(std::string_view text, ByteRange value, std::string_view name, bool isQuoted);

// A value that only stands in for a secret: the key's own name, a stock word (also in brackets), one repeated
// character, bullets or a run of asterisks, a template ("{{…}}", "${…}", "{name}", "{self.password!r}",
// "%(name)s", "%s"), an angle-bracketed hint ("<your-password>"), "your_…", a variable ("$DB_PASSWORD",
// "%DB_PASSWORD%", "$password").
bool isPlaceholder(std::string_view value, std::string_view name);

// A value that reads as code: a call or subscript with its partner bracket, or one directly after the value
// (`following`, the character after it in the text); a type name; a relative path; a reference that names a
// secret ("settings.password", "db_password"). Trailing punctuation of a statement is ignored.
bool looksLikeCode(std::string_view value, std::optional<char32_t> following);

}  // namespace vanto::SensitiveDataDetector
