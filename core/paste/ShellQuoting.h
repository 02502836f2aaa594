#pragma once

#include <string>
#include <string_view>

namespace vanto::ShellQuoting {

// Quoting shared by the two shell escapings of paths.

// The text holds a C0 control, DEL or a C1 control.
bool hasControlCharacter(std::string_view text);
// The text in single quotes, each single quote written as '\''.
std::string singleQuoted(std::string_view text);
// The text in single quotes with every control character written outside them as an ANSI-C escape
// ('a'$'\n''b', the form `ls` prints for such names), so that no control byte reaches the terminal.
std::string quotedWithEscapes(std::string_view text);
// ASCII letters and digits and the nine characters "/._-+,:@%", which need no quoting.
bool isSafe(char32_t scalar);

}  // namespace vanto::ShellQuoting
