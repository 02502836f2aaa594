// Arbitrary text through the detector's shortcuts and through the plain way they stand in for (a search with each
// whole pattern, a walk back from every card number): both must find the same, so that no shortcut silently
// loses a match.
#include "tests/core/sensitive/ShortcutCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Text reaches the detector repaired to valid UTF-8, as it does in the application.
    const std::string text = vanto::Utf8::repaired(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto difference = vanto::testing::shortcutDifference(text)) {
        std::fprintf(stderr, "shortcut and plain search differ: %s\n", difference->c_str());
        std::abort();
    }
    return 0;
}
