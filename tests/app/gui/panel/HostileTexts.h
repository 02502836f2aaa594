#pragma once

// Copied texts that cost text layout the most, shared by the x11 tests and the benchmark.

#include <cstddef>
#include <string>
#include <string_view>

namespace vanto::testing {

inline std::string repeated(std::string_view unit, std::size_t bytes) {
    std::string text;
    while (text.size() + unit.size() <= bytes) text += unit;
    return text;
}

struct HostileText {
    const char* name;
    std::string (*text)();
};

inline const HostileText hostileTexts[] = {
    {"OneMegabyteLine", [] { return repeated("Copied words on one line, ", 1'000'000); }},
    // One character: "a" and two million combining acute accents.
    {"FourMegabyteCharacter", [] { return "a" + repeated("\xCC\x81", 4'000'000); }},
    {"TenThousandLines",
     [] {
         std::string text;
         for (int i = 0; i < 10'000; ++i) text += "line " + std::to_string(i) + "\n";
         return text;
     }},
    {"RightToLeft", [] { return repeated("مرحبا بالعالم שלום עולם ", 400'000); }},
    // Flags, a skin tone and a joined family, which layout draws from colour bitmaps, with plain emoji between.
    {"Emoji", [] { return repeated("🇩🇪🇫🇷👍🏽👨‍👩‍👧😀❤️ ", 470'000); }},
};

}  // namespace vanto::testing
