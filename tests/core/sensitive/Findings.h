#pragma once

#include "core/sensitive/SensitiveDataDetector.h"

#include <algorithm>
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

// Whether the label of a copy shows no piece of a secret written in it: no four characters of the secret that the
// text around it does not hold too. A card number's mask shows its last four digits, and no other four of them.
inline bool hidesSecret(std::string_view text, std::string_view secret, std::string_view label) {
    const auto digitsOf = [](std::string_view in) {
        std::string out;
        for (char c : in)
            if (c >= '0' && c <= '9') out += c;
        return out;
    };
    if (secret.size() >= 12 && secret.find_first_not_of("0123456789 -") == std::string_view::npos) {
        const std::string number = digitsOf(secret);
        const std::string shown = digitsOf(label);
        const std::string lastFour = number.substr(number.size() - 4);
        for (std::size_t i = 0; i + 4 < number.size(); ++i)
            if (number.substr(i, 4) != lastFour && shown.find(number.substr(i, 4)) != std::string::npos) return false;
        return true;
    }
    std::string around(text);
    around.erase(around.find(secret), secret.size());
    const std::size_t piece = std::min<std::size_t>(4, secret.size());
    for (std::size_t i = 0; i + piece <= secret.size(); ++i) {
        const std::string_view part = secret.substr(i, piece);
        if (label.find(part) != std::string_view::npos && around.find(part) == std::string::npos) return false;
    }
    return true;
}

// Whether a copy holding `secret` is protected with no piece of the secret readable in its label.
inline bool isProtected(std::string_view text, std::string_view secret) {
    const std::vector<SensitiveMatch> matches = SensitiveDataDetector::matches(text);
    return !matches.empty() && hidesSecret(text, secret, SensitiveDataDetector::label(text, matches));
}

inline const std::string bullets8 = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
inline const std::string bullets4 = "\u2022\u2022\u2022\u2022";

}  // namespace vanto::testing
