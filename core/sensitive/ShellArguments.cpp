#include "core/sensitive/ShellArguments.h"

#include "core/sensitive/ByteScan.h"

namespace vanto::SensitiveDataDetector {

namespace {

// A backslash at a line's end goes on with the command on the next line ("curl \", then "  -u ada:…"): where that
// continuation, starting at `at`, ends (`at` when none starts there).
std::size_t continuationEnd(std::string_view text, std::size_t at, std::size_t upper) {
    if (at >= upper || text[at] != '\\') return at;
    if (at + 1 < upper && text[at + 1] == '\n') return at + 2;
    if (at + 2 < upper && text[at + 1] == '\r' && text[at + 2] == '\n') return at + 3;
    return at;
}

}  // namespace

ShellArguments::ShellArguments(std::string_view text, ByteRange window)
    : m_text(text),
      m_window(window),
      m_closingDouble(text, false, "\"\n\r", true),
      m_closingSingle(text, false, "'\n\r") {}

bool ShellArguments::isCommandBreak(char c) {
    return c == '\n' || c == '\r' || c == ';' || c == '|' || c == '&';
}

std::size_t ShellArguments::spaceEnd(std::size_t at) const {
    while (at < m_window.upper) {
        if (ByteScan::isBlank(m_text[at]))
            ++at;
        else if (const std::size_t next = continuationEnd(m_text, at, m_window.upper); next > at)
            at = next;
        else
            break;
    }
    return at;
}

std::optional<ShellArguments::Argument> ShellArguments::at(std::size_t at) {
    return gluedAt(spaceEnd(at));
}

std::optional<ShellArguments::Argument> ShellArguments::gluedAt(std::size_t at) {
    if (at >= m_window.upper || ByteScan::isBlank(m_text[at]) || isCommandBreak(m_text[at])) return std::nullopt;
    std::size_t end = at;
    while (end < m_window.upper) {
        const char c = m_text[end];
        if (ByteScan::isBlank(c) || isCommandBreak(c)) break;
        if (c == '\\' && continuationEnd(m_text, end, m_window.upper) > end) break;
        const std::optional<std::size_t> close = c == '"' || c == '\'' ? closingQuote(end) : std::nullopt;
        end = close ? *close + 1 : end + 1;
    }
    Argument argument{{at, end}, {at, end}, false};
    if (end - at >= 2 && (m_text[at] == '"' || m_text[at] == '\'') && closingQuote(at) == end - 1) {
        argument.inside = {at + 1, end - 1};
        argument.quoted = true;
    }
    return argument;
}

std::optional<std::size_t> ShellArguments::closingQuote(std::size_t open) {
    if (open >= m_window.upper || (m_text[open] != '"' && m_text[open] != '\'')) return std::nullopt;
    NextStop& stops = m_text[open] == '"' ? m_closingDouble : m_closingSingle;
    const std::size_t close = stops.from(open + 1);
    if (close >= m_window.upper || m_text[close] != m_text[open]) return std::nullopt;
    return close;
}

}  // namespace vanto::SensitiveDataDetector
