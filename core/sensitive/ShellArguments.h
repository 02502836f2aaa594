#pragma once

#include "core/sensitive/ByteRange.h"
#include "core/sensitive/NextStop.h"

#include <optional>
#include <string_view>

namespace vanto::SensitiveDataDetector {

// The arguments of command lines inside one window, read as a shell reads them: blanks separate them, a quote runs
// to its closing quote on the line (inside double quotes a backslash escapes one), a quote inside a word runs to
// its closing quote too ("ada:'p&ss w'" is one argument), and a backslash at a line's end goes on with the command
// on the next line. Questions come in text order; each stretch of the text is read once.
class ShellArguments {
public:
    ShellArguments(std::string_view text, ByteRange window);

    struct Argument {
        ByteRange range;   // the whole argument, quotes included
        ByteRange inside;  // without the quotes around it, when one pair encloses it all
        bool quoted = false;
    };
    // The argument that starts at `at`, blanks and line continuations skipped first; none at a command's end.
    std::optional<Argument> at(std::size_t at);
    // The argument that starts exactly at `at` (glued to what is before it); none at a blank or a command's end.
    std::optional<Argument> gluedAt(std::size_t at);

    // The end of the blanks and line continuations that start at `at`.
    std::size_t spaceEnd(std::size_t at) const;

    static bool isCommandBreak(char c);

private:
    // The quote that closes one opened at `open`, on its line.
    std::optional<std::size_t> closingQuote(std::size_t open);

    std::string_view m_text;
    ByteRange m_window;
    NextStop m_closingDouble;
    NextStop m_closingSingle;
};

}  // namespace vanto::SensitiveDataDetector
