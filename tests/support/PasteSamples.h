#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::testing::PasteSamples {

// Real text for the line-rejoining rules, as tests/data/paste holds it.

// The ".txt" files of a folder as (name, text), in name order.
std::vector<std::pair<std::string, std::string>> files(const std::string& folder);
// What a user copies from real output: every run of 2, 3 and 5 lines (blank ones included), and the whole text.
std::vector<std::string> snippets(std::string_view text);
// The paragraphs of a text: its runs of non-blank lines.
std::vector<std::string> paragraphs(std::string_view text);
// The number of lines with something other than spaces and tabs.
std::size_t nonBlankLines(std::string_view text);

}  // namespace vanto::testing::PasteSamples
