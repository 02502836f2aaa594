#include "tests/support/PasteSamples.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vanto::testing::PasteSamples {

namespace {

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        result.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return result;
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string joined(std::vector<std::string_view>::const_iterator begin,
                   std::vector<std::string_view>::const_iterator end) {
    std::string text;
    for (auto line = begin; line != end; ++line) {
        if (line != begin) text += '\n';
        text += *line;
    }
    return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> files(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        result.emplace_back(entry.path().filename().string(), text.str());
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::string> snippets(std::string_view text) {
    const std::vector<std::string_view> all = lines(text);
    std::vector<std::string> result;
    for (const std::size_t size : {2, 3, 5})
        for (std::size_t start = 0; start + size <= all.size(); ++start)
            result.push_back(joined(all.begin() + static_cast<std::ptrdiff_t>(start),
                                    all.begin() + static_cast<std::ptrdiff_t>(start + size)));
    result.push_back(joined(all.begin(), all.end()));
    return result;
}

std::vector<std::string> paragraphs(std::string_view text) {
    const std::vector<std::string_view> all = lines(text);
    std::vector<std::string> result;
    for (auto start = all.begin(); start != all.end();) {
        start = std::find_if_not(start, all.end(), isBlank);
        const auto end = std::find_if(start, all.end(), isBlank);
        if (start != end) result.push_back(joined(start, end));
        start = end;
    }
    return result;
}

std::size_t nonBlankLines(std::string_view text) {
    const std::vector<std::string_view> all = lines(text);
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](auto line) { return !isBlank(line); }));
}

}  // namespace vanto::testing::PasteSamples
