#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The shapes in which code refers to a secret instead of holding one: a variable or attribute named after it, a
// call or subscript that fetches it. Plain ASCII reading, in time linear in what is read.
namespace vanto::CodeShape {

// The identifiers of a reference: identifiers joined by ".", "->" or "::", after an optional "$" or "@"
// ("settings.password", "$this->password", "Config::PASSWORD", "@password"). Empty when the text is something
// else.
std::vector<std::string_view> referenceParts(std::string_view text);

// Whether one of an identifier's words (split at underscores and where a capital starts a word: "db_password",
// "DB_PASSWORD", "dbPassword") names a secret ("password", "pwd", "token", "key"…) or is `name`. Digits belong
// to their word: "Password2019" names nothing.
bool namesASecret(std::string_view identifier, std::string_view name = {});

// Whether a reference names a secret the way code does: several parts one of which names it ("settings.password",
// "config.db.password"), or one identifier that names it and reads as code rather than as words ("db_password",
// "dbPassword", "pwd"; not "MyPassword").
bool isReferenceToASecret(std::string_view text, std::string_view name = {});

// The end of the call or subscript that starts at `at`: a reference directly followed by "(" or "[" whose partner
// closes it, with only code inside (names, numbers, quoted strings, commas, blanks, member access), and any
// further calls, subscripts and members chained to it ("get_password()", "os.environ['PW']",
// "config.get('db').password"). A shell command substitution "$(…)" counts too. None when there is no such call
// before `limit` or a line break.
std::optional<std::size_t> callEnd(std::string_view text, std::size_t at, std::size_t limit);

}  // namespace vanto::CodeShape
