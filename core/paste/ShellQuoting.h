#pragma once

#include <string>
#include <string_view>

namespace vanto::ShellQuoting {

// Quoting shared by the two shell escapings of paths.

// The text holds a C0 control, DEL, a C1 control or bytes that are not UTF-8 (file names may hold any byte):
// only quotedWithEscapes writes it so that the shell reads back the same bytes.
bool needsEscapes(std::string_view text);
// The text in single quotes, each single quote written as '\''.
std::string singleQuoted(std::string_view text);
// The text in single quotes with every control character and every byte that is not UTF-8 written outside them
// as an ANSI-C escape ('a'$'\n''b', $'\xff', the form `ls` prints for such names), so that no control byte
// reaches the terminal and the shell reads back the same bytes.
std::string quotedWithEscapes(std::string_view text);
// ASCII letters and digits and the nine characters "/._-+,:@%", which need no quoting.
bool isSafe(char32_t scalar);

}  // namespace vanto::ShellQuoting
