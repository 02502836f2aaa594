#include "core/sensitive/CommandLinePasswords.h"

#include "core/sensitive/ByteScan.h"
#include "core/sensitive/NextStop.h"
#include "core/sensitive/SecretValue.h"
#include "core/text/Text.h"

#include <algorithm>
#include <optional>

namespace vanto::SensitiveDataDetector {

namespace {

// An option of a client that takes its password.
struct PasswordOption {
    std::string_view program;  // the program's name, or its start when `anyEnding` ("mysql": mysqldump, mysqladmin)
    bool anyEnding;
    std::string_view option;
    bool glued;       // the password may be glued to the option ("-pTr0ub")
    bool separate;    // the password may be the next argument ("-p Tr0ub")
    bool afterLogin;  // only after a "login" argument: elsewhere "-p" publishes a port
    bool userFirst;   // the argument is "user:password"
};

// "-p" alone asks the MySQL tools for the password; the next argument there is a database.
constexpr PasswordOption clientOptions[] = {
    {"mysql", true, "-p", true, false, false, false},   {"mariadb", true, "-p", true, false, false, false},
    {"sshpass", false, "-p", true, true, false, false}, {"docker", false, "-p", false, true, true, false},
    {"podman", false, "-p", false, true, true, false},  {"redis-cli", false, "-a", true, true, false, false},
    {"mongo", true, "-p", false, true, false, false},   {"ldap", true, "-w", true, true, false, false},
    {"curl", false, "-u", true, true, false, true},     {"curl", false, "--user", false, true, false, true},
    {"curl", false, "-U", true, true, false, true},     {"curl", false, "--proxy-user", false, true, false, true},
};

bool isCommandBreak(char c) {
    return c == '\n' || c == '\r' || c == ';' || c == '|' || c == '&';
}

// A backslash at a line's end goes on with the command on the next line ("curl \", then "  -u ada:…"): where
// that continuation, starting at `at`, ends (`at` when none starts there).
std::size_t continuationEnd(std::string_view text, std::size_t at, std::size_t upper) {
    if (at >= upper || text[at] != '\\') return at;
    if (at + 1 < upper && text[at + 1] == '\n') return at + 2;
    if (at + 2 < upper && text[at + 1] == '\r' && text[at + 2] == '\n') return at + 3;
    return at;
}

// The end of the blanks and line continuations that start at `at`.
std::size_t spaceEnd(std::string_view text, std::size_t at, std::size_t upper) {
    while (at < upper) {
        if (ByteScan::isBlank(text[at]))
            ++at;
        else if (const std::size_t next = continuationEnd(text, at, upper); next > at)
            at = next;
        else
            break;
    }
    return at;
}

bool isClient(std::string_view program, const PasswordOption& option) {
    return option.anyEnding ? Text::startsWith(program, option.program) : program == option.program;
}

// A long option named after a password: "--password", "--passwd", "--pass", "--db-password", "--http-passwd".
bool isPasswordOption(std::string_view token) {
    if (!Text::startsWith(token, "--")) return false;
    const std::string lower = Text::asciiLowercased(token.substr(2));
    if (lower == "pass") return true;
    static constexpr std::string_view keywords[] = {"password", "passwd", "passphrase"};
    return std::any_of(std::begin(keywords), std::end(keywords),
                       [&lower](std::string_view keyword) { return lower.ends_with(keyword); });
}

// A word of a sentence about an option ("the --password option."): letters, then perhaps a punctuation mark.
bool isWord(std::string_view value) {
    while (!value.empty() && std::string_view(".,:;)").find(value.back()) != std::string_view::npos)
        value.remove_suffix(1);
    return !value.empty() && ByteScan::letterRunEnd(value, 0) == value.size();
}

// One command's arguments, read left to right.
class Arguments {
public:
    Arguments(std::string_view text, ByteRange window)
        : m_text(text),
          m_window(window),
          m_closingDouble(text, false, "\"\n\r"),
          m_closingSingle(text, false, "'\n\r") {}

    // The argument at or after `at` on its command, blanks skipped; none at a command's end.
    struct Argument {
        ByteRange range;   // the whole argument, quotes included
        ByteRange inside;  // without enclosing quotes
        bool quoted = false;
    };
    std::optional<Argument> at(std::size_t at) {
        at = spaceEnd(m_text, at, m_window.upper);
        if (at >= m_window.upper || isCommandBreak(m_text[at])) return std::nullopt;
        if (const std::optional<std::size_t> close = closingQuote(at))
            return Argument{{at, *close + 1}, {at + 1, *close}, true};
        // A quote inside a word runs to its closing quote, as the shell reads it ("ada:'p&ss w'" is one argument).
        std::size_t end = at;
        while (end < m_window.upper) {
            const char c = m_text[end];
            if (ByteScan::isBlank(c) || isCommandBreak(c)) break;
            if (c == '\\' && continuationEnd(m_text, end, m_window.upper) > end) break;
            const std::optional<std::size_t> close = c == '"' || c == '\'' ? closingQuote(end) : std::nullopt;
            end = close ? *close + 1 : end + 1;
        }
        return Argument{{at, end}, {at, end}, false};
    }

    // The quote that closes one opened at `open`, on its line.
    std::optional<std::size_t> closingQuote(std::size_t open) {
        if (open >= m_window.upper || (m_text[open] != '"' && m_text[open] != '\'')) return std::nullopt;
        NextStop& stops = m_text[open] == '"' ? m_closingDouble : m_closingSingle;
        const std::size_t close = stops.from(open + 1);
        if (close >= m_window.upper || m_text[close] != m_text[open]) return std::nullopt;
        return close;
    }

private:
    std::string_view m_text;
    ByteRange m_window;
    NextStop m_closingDouble;
    NextStop m_closingSingle;
};

// The password that an option's argument holds: all of it, or what follows the first ":" of "user:password",
// without the quotes around it ("ada:'p&ss'").
void addPassword(std::string_view text, ByteRange value, bool delimited, bool userFirst,
                 std::vector<SensitiveMatch>& found) {
    if (userFirst) {
        const std::size_t colon = text.substr(value.lower, value.size()).find(':');
        if (colon == std::string_view::npos) return;
        value.lower += colon + 1;
        if (value.size() >= 2 && (text[value.lower] == '\'' || text[value.lower] == '"') &&
            text[value.upper - 1] == text[value.lower]) {
            ++value.lower;
            --value.upper;
            delimited = true;
        }
    }
    if (!value.isEmpty() && isSecretValue(text, value, "password", delimited))
        found.push_back({SensitiveKind::password, value, eightBullets});
}

}  // namespace

void commandLinePasswords(std::string_view text, ByteRange window, std::vector<SensitiveMatch>& found) {
    Arguments arguments(text, window);
    std::string_view program;
    bool loggingIn = false;
    std::size_t at = window.lower;
    while (at < window.upper) {
        if (const std::size_t next = spaceEnd(text, at, window.upper); next > at) {
            at = next;
            continue;
        }
        if (isCommandBreak(text[at])) {
            program = {};
            loggingIn = false;
            ++at;
            continue;
        }
        const std::optional<Arguments::Argument> argument = arguments.at(at);
        at = argument->range.upper;
        if (argument->quoted) continue;
        const std::string_view token = text.substr(argument->range.lower, argument->range.size());
        const std::size_t slash = token.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? token : token.substr(slash + 1);
        if (std::any_of(std::begin(clientOptions), std::end(clientOptions),
                        [name](const PasswordOption& option) { return isClient(name, option); })) {
            program = name;
            continue;
        }
        if (token == "login") loggingIn = true;
        // The option's password, the next argument, and how it is judged: a client's option always takes one
        // (as if quoted); a long option's bare argument may be a word of a sentence about it.
        const auto nextArgument = [&](bool userFirst, bool delimited) {
            const std::optional<Arguments::Argument> value = arguments.at(at);
            if (!value || (!value->quoted && text[value->range.lower] == '-')) return;
            if (!delimited && !value->quoted && isWord(text.substr(value->range.lower, value->range.size()))) return;
            addPassword(text, value->inside, delimited || value->quoted, userFirst, found);
            at = value->range.upper;
        };
        if (isPasswordOption(token)) {
            nextArgument(false, false);
            continue;
        }
        if (program.empty()) continue;
        for (const PasswordOption& option : clientOptions) {
            if (!isClient(program, option) || (option.afterLogin && !loggingIn) ||
                !Text::startsWith(token, option.option))
                continue;
            if (token.size() == option.option.size()) {
                if (option.separate) nextArgument(option.userFirst, true);
            } else if (option.glued) {
                const std::size_t start = argument->range.lower + option.option.size();
                const std::optional<std::size_t> close = arguments.closingQuote(start);
                const ByteRange value = close ? ByteRange{start + 1, *close} : ByteRange{start, argument->range.upper};
                if (close) at = *close + 1;
                addPassword(text, value, true, option.userFirst, found);
            }
            break;
        }
    }
}

}  // namespace vanto::SensitiveDataDetector
