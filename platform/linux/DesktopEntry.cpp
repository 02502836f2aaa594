#include "platform/linux/DesktopEntry.h"

#include "core/text/Utf8.h"

namespace vanto {

std::vector<std::string> DesktopEntry::execArguments(std::string_view exec) {
    static constexpr std::string_view escapable = "\"`$\\";
    std::vector<std::string> arguments;
    std::string current;
    // An argument made only of field codes is left out; a quoted empty one stays.
    bool hasArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size() && escapable.find(exec[i + 1]) != std::string_view::npos)
                current += exec[++i];
            else
                current += c;
        } else if (c == ' ' || c == '\t') {
            if (hasArgument) arguments.push_back(current);
            current.clear();
            hasArgument = false;
        } else if (c == '"') {
            quoted = hasArgument = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            // A field code stands for what a launcher would pass; launched plainly, there is none.
            if (exec[++i] == '%') {
                current += '%';
                hasArgument = true;
            }
            // The code goes whole, even a character of several bytes, so no half character is left.
            while (!Utf8::isBoundary(exec, i + 1)) ++i;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (quoted) return {};
    if (hasArgument) arguments.push_back(current);
    return arguments;
}

}  // namespace vanto
