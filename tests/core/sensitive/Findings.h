#pragma once

#include "core/sensitive/SensitiveDataDetector.h"

#include <ostream>
#include <string>
#include <vector>

namespace vanto::testing {

// A token of the form GitHub gives (made up).
inline const std::string githubToken = "ghp_aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789";

// A finding as a test reads it: the matched text and its mask.
struct Finding {
    SensitiveKind kind;
    std::string text;
    std::string masked;
    friend bool operator==(const Finding&, const Finding&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Finding& f) {
        return out << SensitiveKinds::rawValue(f.kind) << " \"" << f.text << "\" -> \"" << f.masked << "\"";
    }
};

inline std::vector<Finding> readable(std::string_view text, const std::vector<SensitiveMatch>& matches) {
    std::vector<Finding> out;
    for (const SensitiveMatch& m : matches)
        out.push_back({m.kind, std::string(text.substr(m.range.lower, m.range.size())), m.masked});
    return out;
}

inline std::vector<Finding> findings(std::string_view text,
                                     std::set<SensitiveKind> kinds = {SensitiveKinds::allCases.begin(),
                                                                      SensitiveKinds::allCases.end()}) {
    return readable(text, SensitiveDataDetector::matches(text, kinds));
}

inline const std::string bullets8 = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
inline const std::string bullets4 = "\u2022\u2022\u2022\u2022";

}  // namespace vanto::testing
