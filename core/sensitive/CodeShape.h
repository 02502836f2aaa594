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
// "DB_PASSWORD", "dbPassword") names a secret ("password", "pwd", "token", "key"…) or is `name`. Only an
// identifier without a word of digits names anything: "Secret_2024" and "Password_123" are values. Digits belong to
// their word: "Password2019" names nothing, "Ed25519PrivateKey" names a key.
bool namesASecret(std::string_view identifier, std::string_view name = {});

// Whether a reference names a secret the way code does: several parts one of which names it ("settings.password",
// "config.db.password", "process.env.PGPASSWORD"), or one identifier that names it and reads as code rather than
// as words ("db_password", "dbPassword", "pwd"; not "MyPassword").
bool isReferenceToASecret(std::string_view text, std::string_view name = {});

// The end of the call or subscript that starts at `at`: a reference directly followed by "(" or "[" whose partner
// closes it, with only code inside (names, numbers, quoted strings, commas, blanks, member access), and any
// further calls, subscripts and members chained to it ("get_password()", "os.environ['PW']",
// "config.get('db').password"). A shell command substitution "$(…)" counts too. None when there is no such call
// before `limit` or a line break.
std::optional<std::size_t> callEnd(std::string_view text, std::size_t at, std::size_t limit);

// Whether the text starts with a member of something called, whatever the arguments and wherever they end
// ("getpass.getpass(\"IMAP password for %s: \" % user", "HTTPPasswordMgr.find_user_password(self,"): names of two
// characters or more joined by ".", "->" or "::". One name alone before "(" may be a password ("Tr0ub(4dor").
bool opensMemberCall(std::string_view text);

// Whether the text starts with "(" and a call, a member call or a member path: an expression in parentheses
// ("(self.password.encode('utf-8')"), not a password that starts with one ("(Tr0ub4dor").
bool isParenthesisedCode(std::string_view text);

}  // namespace vanto::CodeShape
