#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vanto::Records {

// A line as the rules below see it: its content after its indentation (spaces and tabs), and the indentation's width.
// An empty content is a blank line.
struct Line {
    std::size_t indentation = 0;
    std::string_view content{};
};

// Which lines of a text are records of structured text (a table, a listing, a log) rather than prose. A record keeps
// the line break before it when wrapped lines are rejoined. Records are the lines of runs, at one indentation (a
// blank line ends every run), that share:
// - the shape of their first word: a permission mask ("drwxr-xr-x"), an address with a scheme ("https://"), a hash
//   (seven hexadecimal digits or more), a number of any form ("12", "2026-12-16"), or a pattern of letters, digits
//   and punctuation ("[09:00:01]", "v1.2"): two lines or more; a path, the same plain word, or a pattern of letters
//   and punctuation alone ("it's"): three or more, since two lines of prose share those by chance;
// - fields split by one delimiter: a tab, a vertical bar (not "||"), or a comma or semicolon with a letter, a digit
//   or a quote right after it, outside a number (prose puts a space there; "1,000"): two lines or more;
// - no space at all (addresses, paths, values): two lines or more (a paragraph's last line may be one word).
std::vector<bool> lines(const std::vector<Line>& lines);

}  // namespace vanto::Records
