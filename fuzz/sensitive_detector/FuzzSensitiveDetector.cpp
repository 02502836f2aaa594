// Arbitrary bytes through the sensitive-data detector: it must never crash, and every finding must lie inside the
// text, on character boundaries, sorted and without overlaps.
#include "core/sensitive/SensitiveDataDetector.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void checkMatches(const std::string& text, const std::vector<vanto::SensitiveMatch>& matches) {
    const std::vector<std::size_t> boundaries = vanto::Graphemes::boundaries(text);
    auto isBoundary = [&](std::size_t offset) {
        return std::binary_search(boundaries.begin(), boundaries.end(), offset);
    };
    std::size_t previousEnd = 0;
    for (const vanto::SensitiveMatch& match : matches) {
        check(match.range.lower <= match.range.upper && match.range.upper <= text.size(), "inside the text");
        check(isBoundary(match.range.lower) && isBoundary(match.range.upper), "on character boundaries");
        check(match.range.lower >= previousEnd, "sorted and not overlapping");
        check(!match.masked.empty() && vanto::Utf8::isValid(match.masked), "a masked text");
        previousEnd = match.range.upper;
    }
    check(vanto::Utf8::isValid(vanto::SensitiveDataDetector::label(text, matches)), "a valid label");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Text reaches the detector repaired to valid UTF-8, as it does in the application.
    const std::string text = vanto::Utf8::repaired(std::string_view(reinterpret_cast<const char*>(data), size));
    static const std::set<vanto::SensitiveKind> all(vanto::SensitiveKinds::allCases.begin(),
                                                    vanto::SensitiveKinds::allCases.end());
    for (bool prefiltered : {true, false})
        checkMatches(text, vanto::SensitiveDataDetector::matches(text, all, prefiltered));
    return 0;
}
